#pragma once
// How list text is shown and typed: as code page 437 bytes, one glyph per
// byte, or as UTF-8 characters. The current list's form is decided once,
// when the list is chosen and after a run rewrites it (lists/), never per
// record; the screens and the field editor follow it.

#include <string_view>

#include "globals/globals.h"

namespace tabrook {

// The form of a text seen on its own, such as a file name: UTF-8 when the
// locale is and the text is valid UTF-8 with a byte above 127.
TextForm TextFormOf(std::string_view text);

// The head of at most `width` bytes of list text that is shown in a place
// of that width: in UTF-8 text it ends before a character it would cut.
std::string_view ListTextHead(std::string_view text, size_t width);

// The form in which the field editor stores typed characters: the list's,
// unless a scope below says otherwise.
TextForm EditTextForm();

// While it lives, typed text is stored in the given form (a file name
// typed at a prompt, say).
class EditTextFormScope {
 public:
  explicit EditTextFormScope(TextForm form);
  ~EditTextFormScope();
  EditTextFormScope(const EditTextFormScope&) = delete;
  EditTextFormScope& operator=(const EditTextFormScope&) = delete;

 private:
  int saved_;
};

}  // namespace tabrook
