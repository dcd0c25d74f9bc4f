/*
 * Chooses between bytes and UTF-8 for a text, and lets a scope override the list's form while
 * editing. Scopes may nest, each putting back the override it found.
 */
#include "screen/text_form.h"

#include "platform/text_locale.h"
#include "platform/utf8_text.h"

namespace tabrook {

namespace {
int edit_override = -1;  // -1: the list's form
}  // namespace

TextForm TextFormOf(std::string_view text) {
  // Plain ASCII counts as bytes, since both forms draw it alike.
  return LocaleIsUtf8() && HasHighByte(text) && ValidUtf8(text) ? TextForm::kUtf8
                                                                : TextForm::kBytes;
}

std::string_view ListTextHead(std::string_view text, size_t width) {
  // In UTF-8 the cut may not split a character.
  return text.substr(0, ListTextForm() == TextForm::kUtf8 ? Utf8CutLength(text, width) : width);
}

TextForm EditTextForm() {
  return edit_override < 0 ? ListTextForm() : TextForm(edit_override);
}

EditTextFormScope::EditTextFormScope(TextForm form) : saved_(edit_override) {
  edit_override = int(form);
}

EditTextFormScope::~EditTextFormScope() {
  edit_override = saved_;
}

}  // namespace tabrook
