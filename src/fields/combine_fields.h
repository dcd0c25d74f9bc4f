#pragma once
// Combining two fields of a record into one: the constant field stays where
// it is and receives the mobile field's text after its own; the mobile field
// leaves the record. A pure transform on bytes.

#include <string>
#include <string_view>
#include <vector>

namespace tabrook {

// Combines one record, whose fields are counted from 1. The two fields'
// values are joined out of their quotes, the delimiter between them only
// when both are non-empty; the result is quoted when either field held a
// quote (a doubled quote stays one). The record is left as it is when the
// numbers are not two different field numbers of 1 or more, and when it has fewer fields than the
// higher of them (an empty record included): it has nothing to combine, and nothing of it may be
// lost.
void CombineFields(std::string& record, int mobile, int constant, std::string_view delimiter);

// The same for a run: the buffers are kept from record to record.
class FieldCombiner {
 public:
  FieldCombiner(int constant, int mobile, std::string delimiter)
      : constant_(constant), mobile_(mobile), delimiter_(std::move(delimiter)) {}

  // The combined record, or the record itself when it is left as it is. The
  // view holds until the next call.
  std::string_view Combine(std::string_view record);

 private:
  int constant_, mobile_;
  std::string delimiter_;
  std::vector<std::string_view> fields_;
  std::string c_value_, m_value_, value_;  // the values out of their quotes
  std::string combined_;                   // the constant field's new text
  std::string out_;
};

}  // namespace tabrook
