/*
 * Turns field widths into a ruler and back, and splits the settings text that joins a record
 * length and a ruler. TakeLayoutValue adds a range check and a byte check to ParseLayoutValue, and
 * CheckRecordLayout builds on it. CheckFieldLayout instead goes through WidthsOfLayoutValue to
 * WidthsOfRuler, where the order of the marks is checked and the length plays no part. No state is
 * kept between calls.
 */
#include "convert/layout_value.h"

#include "convert/fixed_record.h"
#include "convert/ruler_marks.h"
#include "screen/primitives.h"

namespace tabrook {

std::string RulerOfWidths(std::span<const int> widths) {
  std::string ruler;
  for (int width : widths) {
    if (width == 1) {
      ruler += kOneMark;
    } else if (width >= 2) {
      ruler += kStartMark;
      // The two marks take up two of the columns: width 5 gets three blanks between them, width 2
      // gets none.
      ruler.append(size_t(width - 2), ' ');
      ruler += kEndMark;
    }
  }
  return ruler;
}

std::optional<std::vector<int>> WidthsOfRuler(std::string_view ruler) {
  std::vector<int> widths;
  bool inside = false;
  size_t start = 0;
  for (size_t p = 0; p < ruler.size(); ++p) {
    switch (ruler[p]) {
      case ' ':
        break;
      case kOneMark:
        if (inside) return std::nullopt;
        widths.push_back(1);
        break;
      case kStartMark:
        if (inside) return std::nullopt;
        inside = true;
        start = p;
        break;
      case kEndMark:
        if (!inside) return std::nullopt;
        inside = false;
        // Both marks belong to the field: a start at index 3 and an end at index 7 give 7 - 3 + 1
        // = 5.
        widths.push_back(int(p - start + 1));
        break;
      default:
        return std::nullopt;
    }
  }
  if (inside) return std::nullopt;
  // An empty or all-blank ruler arrives here too and gives an empty vector, which callers can tell
  // from the nullopt of a bad ruler.
  return widths;
}

std::string LayoutValue(int record_length, std::string_view ruler) {
  std::string value = SignedDecimal(record_length);
  value += '/';
  value.append(ruler);
  return value;
}

Status ParseLayoutValue(std::string_view value, int& record_length, std::string& ruler) {
  const size_t slash = value.find('/');
  if (slash == std::string_view::npos) return Failure("no \"/\"");
  std::string_view number = value.substr(0, slash);
  while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  const Status no_number = Failure("no record length before the \"/\"");
  // Nine digits at most keep the sum below within an int, 999999999 being the largest.
  if (number.empty() || number.size() > 9) return no_number;
  int n = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return no_number;
    n = n * 10 + (c - '0');
  }
  // Both results are written only after every digit has passed, so a failure leaves the caller's
  // values alone.
  record_length = n;
  ruler.assign(value.substr(slash + 1));
  return {};
}

Status TakeLayoutValue(std::string_view value, int& record_length, std::string& ruler) {
  // Parsed into locals first, because ParseLayoutValue may succeed on a value that the range or
  // byte check then turns down.
  int loaded = 0;
  std::string marks;
  bool ok =
      ParseLayoutValue(value, loaded, marks).ok() && loaded >= 1 && loaded <= kMaxLayoutLength;
  for (char c : marks) ok = ok && (c == ' ' || IsMark(c));
  if (!ok)
    return Failure("no record length (1 to " + std::to_string(kMaxLayoutLength) +
                   "), \"/\" and ruler");
  record_length = loaded;
  ruler = marks;
  return {};
}

std::optional<std::vector<int>> WidthsOfLayoutValue(std::string_view value) {
  const size_t slash = value.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  return WidthsOfRuler(value.substr(slash + 1));
}

SettingsRefusal CheckRecordLayout(std::string_view value) {
  int length = 0;
  std::string ruler;
  const Status taken = TakeLayoutValue(value, length, ruler);
  if (!taken.ok()) return SettingsRefusal{1, taken.why};
  // Index `length` is the first column past the record: with length 3, a mark at index 3 is
  // refused and one at index 2 is not. A ruler shorter than the length finds nothing and passes.
  if (ruler.find_first_not_of(' ', size_t(length)) != std::string::npos)
    return SettingsRefusal{
        1, "the ruler marks columns past the record length " + std::to_string(length)};
  return {};
}

SettingsRefusal CheckFieldLayout(std::string_view value) {
  const std::optional<std::vector<int>> widths = WidthsOfLayoutValue(value);
  if (!widths) return SettingsRefusal{1, "no \"/\" and ruler of fields in order"};
  for (size_t i = 0; i < widths->size(); ++i)
    if ((*widths)[i] > kMaxFieldWidth)
      return SettingsRefusal{1, "field " + std::to_string(i + 1) + " is " +
                                    std::to_string((*widths)[i]) + " wide; a width is 999 at most"};
  return {};
}

}  // namespace tabrook
