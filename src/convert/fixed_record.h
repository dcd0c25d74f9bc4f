#pragma once
// Delimited records made fixed: every field loses its double quotes and is
// written left-aligned into its own columns, padded with blanks or cut to
// its width. A width of 0 leaves the field out. In UTF-8 text a width that
// would cut a character in two cuts before it and pads with a blank.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tabrook {

// The widest field a length text of three digits can give.
inline constexpr int kMaxFieldWidth = 999;

// The sum of the widths: the length of every fixed record.
int RecordLength(std::span<const int> widths);

// The fixed record of the fields (fields beyond the array count as empty)
// into `out`; `scratch` is reused for the unquoted field.
void BuildFixedRecord(std::span<const std::string_view> fields, std::span<const int> widths,
                      int record_length, std::string& out, std::string& scratch);
std::string BuildFixedRecord(std::span<const std::string_view> fields, std::span<const int> widths);

// One delimited record to its fixed record, split into as many fields as
// there are widths; the fields past them have no room and are left out.
// The buffers are kept from record to record.
class FixedRecordBuilder {
 public:
  // utf8: the fields are UTF-8 text. capped: the fields whose width was
  // set to 999 because their values are longer; the values they cut are
  // counted (empty: none).
  explicit FixedRecordBuilder(std::vector<int> widths, bool utf8 = false,
                              std::vector<bool> capped = {});
  int record_length() const { return length_; }
  // The view holds until the next call.
  std::string_view Build(std::string_view record);
  // The same written at `out`, which has room for record_length() bytes.
  void BuildInto(std::string_view record, char* out);
  // Whether the last record built had fields past the widths.
  bool cut() const { return cut_; }
  // The fields of the last record cut before a character (UTF-8 text).
  int cut_characters() const { return cut_characters_; }
  // The fields of the last record cut by a capped width.
  int cut_capped() const { return cut_capped_; }

 private:
  std::vector<int> widths_;
  int length_;
  bool cut_ = false;
  bool utf8_;
  int cut_characters_ = 0;
  std::vector<bool> capped_;
  int cut_capped_ = 0;
  std::vector<std::string_view> fields_;
  std::string out_, scratch_;
};

}  // namespace tabrook
