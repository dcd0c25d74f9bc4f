/*
 * Reads the head of a file to settle whether its text is taken as UTF-8 or as bytes, and sets the
 * answer for the current list; a failed read gives bytes.
 */
#include "lists/list_text_form.h"

#include <memory>
#include <string_view>

#include "lists/current_list.h"
#include "platform/file_system.h"
#include "platform/text_locale.h"
#include "platform/utf8_text.h"

namespace tabrook {

TextForm ProbeTextForm(const std::string& name) {
  if (!LocaleIsUtf8()) return TextForm::kBytes;
  FileSystem& files = TheFileSystem();
  OpenFile file;
  FileStatus st = files.OpenRead(name, file);
  auto bytes = std::make_unique<char[]>(kTextFormProbeBytes);
  size_t have = 0;
  // One read may give less than was asked, so reading goes on until the buffer is full, a read
  // gives nothing or one fails.
  while (st.ok() && have < kTextFormProbeBytes) {
    size_t got = 0;
    st = files.Read(file, bytes.get() + have, kTextFormProbeBytes - have, got);
    if (got == 0) break;
    have += got;
  }
  if (file.is_open()) files.Close(file);
  if (!st.ok()) return TextForm::kBytes;
  const std::string_view head(bytes.get(), have);
  // Only a file longer than the probe may have its last character cut.
  const bool whole = have < kTextFormProbeBytes;
  const bool valid = whole ? ValidUtf8(head) : ValidUtf8Head(head);
  // Text of ASCII alone stays kBytes.
  return valid && HasHighByte(head) ? TextForm::kUtf8 : TextForm::kBytes;
}

void DecideListTextForm() {
  SetListTextForm(ProbeTextForm(ListFileName()));
}

}  // namespace tabrook
