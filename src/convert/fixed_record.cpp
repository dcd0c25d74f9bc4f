#include "convert/fixed_record.h"

#include <algorithm>
#include <numeric>

#include "lists/delimited.h"

namespace tabrook {

int RecordLength(std::span<const int> widths) {
  return std::accumulate(widths.begin(), widths.end(), 0);
}

void BuildFixedRecord(std::span<const std::string_view> fields, std::span<const int> widths,
                      int record_length, std::string& out, std::string& scratch) {
  out.assign(size_t(std::max(record_length, 0)), ' ');
  size_t p = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    const size_t width = size_t(std::max(widths[i], 0));
    if (width == 0) continue;
    if (i < fields.size()) {
      UnquoteField(fields[i], scratch);
      const size_t take = std::min({width, scratch.size(), out.size() - std::min(p, out.size())});
      out.replace(p, take, scratch, 0, take);
    }
    p += width;
  }
}

std::string BuildFixedRecord(std::span<const std::string_view> fields,
                             std::span<const int> widths) {
  std::string out, scratch;
  BuildFixedRecord(fields, widths, RecordLength(widths), out, scratch);
  return out;
}

FixedRecordBuilder::FixedRecordBuilder(std::vector<int> widths)
    : widths_(std::move(widths)), length_(RecordLength(widths_)) {}

std::string_view FixedRecordBuilder::Build(std::string_view record) {
  SplitFields(record, int(widths_.size()), fields_);
  BuildFixedRecord(fields_, widths_, length_, out_, scratch_);
  return out_;
}

}  // namespace tabrook
