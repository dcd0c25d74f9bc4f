/*
 * Opens the current list, splits its first record into one field per width and appends a text for
 * each unquoted name longer than its width. Texts already in the caller's vector stay.
 */
#include "convert/cut_header_names.h"

#include <algorithm>
#include <string_view>

#include "lists/current_list.h"
#include "lists/delimited.h"
#include "lists/record_reader.h"
#include "platform/utf8_text.h"

namespace tabrook {

FileStatus CutHeaderNames(std::span<const int> widths, bool utf8, std::vector<std::string>& cut) {
  RecordReader reader;
  FileStatus st = reader.Open(ListFileName());
  std::string_view record;
  if (st.ok() && reader.ReadRecord(record)) {
    std::vector<std::string_view> fields;
    SplitFields(record, int(widths.size()), fields);
    std::string name;
    for (size_t i = 0; i < widths.size() && i < fields.size(); ++i) {
      UnquoteField(fields[i], name);
      // A negative width counts as 0 here, so a name of even one byte is reported, while the text
      // shows the width as given.
      const size_t width = size_t(std::max(widths[i], 0));
      if (name.size() <= width) continue;
      const size_t kept = utf8 ? Utf8CutLength(name, width) : width;
      cut.push_back("the header name \"" + name + "\" of field " + std::to_string(i + 1) +
                    " is cut to \"" + name.substr(0, kept) + "\" (width " +
                    std::to_string(widths[i]) + ")");
    }
  }
  const FileStatus closed = reader.Close();
  // A failed open is reported ahead of whatever Close gives.
  return st.ok() ? closed : st;
}

}  // namespace tabrook
