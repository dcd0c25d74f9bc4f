#include "convert/fixed_record.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "lists/delimited.h"
#include "platform/utf8_text.h"

namespace tabrook {

int RecordLength(std::span<const int> widths) {
  return std::accumulate(widths.begin(), widths.end(), 0);
}

namespace {

// The values placed at their columns; `quoted` says whether any field may
// hold quotes, which are taken out of the value. With utf8 a cut falls
// before a character, never inside it.
struct PlacedCuts {
  int characters = 0;  // fields cut before a character
  int capped = 0;      // fields longer than their width, among the capped ones
};

// Writes the record_length bytes of the record at `out`: blanks everywhere
// first (one call), then each value over its columns.
PlacedCuts PlaceValues(std::span<const std::string_view> fields, std::span<const int> widths,
                       int record_length, bool quoted, bool utf8, const std::vector<bool>& capped,
                       char* out, std::string& scratch) {
  PlacedCuts cuts;
  const size_t length = size_t(std::max(record_length, 0));
  std::memset(out, ' ', length);
  size_t p = 0;
  for (size_t i = 0; i < widths.size() && i < fields.size(); ++i) {
    const size_t width = size_t(std::max(widths[i], 0));
    if (width == 0) continue;
    std::string_view value = fields[i];
    if (quoted && value.find('"') != std::string_view::npos) {
      UnquoteField(value, scratch);
      value = scratch;
    }
    size_t take = std::min({width, value.size(), length - std::min(p, length)});
    if (value.size() > width && i < capped.size() && capped[i]) ++cuts.capped;
    if (utf8 && take < value.size()) {
      const size_t whole = Utf8CutLength(value, take);
      if (whole < take) ++cuts.characters;
      take = whole;
    }
    if (take > 0) std::memcpy(out + p, value.data(), take);  // an absent field's view is null
    p += width;
  }
  return cuts;
}

PlacedCuts PlaceValues(std::span<const std::string_view> fields, std::span<const int> widths,
                       int record_length, bool quoted, bool utf8, const std::vector<bool>& capped,
                       std::string& out, std::string& scratch) {
  // The record keeps its size from call to call, so resizing costs nothing.
  out.resize(size_t(std::max(record_length, 0)));
  return PlaceValues(fields, widths, record_length, quoted, utf8, capped, out.data(), scratch);
}

}  // namespace

void BuildFixedRecord(std::span<const std::string_view> fields, std::span<const int> widths,
                      int record_length, std::string& out, std::string& scratch) {
  PlaceValues(fields, widths, record_length, true, false, {}, out, scratch);
}

std::string BuildFixedRecord(std::span<const std::string_view> fields,
                             std::span<const int> widths) {
  std::string out, scratch;
  BuildFixedRecord(fields, widths, RecordLength(widths), out, scratch);
  return out;
}

FixedRecordBuilder::FixedRecordBuilder(std::vector<int> widths, bool utf8, std::vector<bool> capped)
    : widths_(std::move(widths)),
      length_(RecordLength(widths_)),
      utf8_(utf8),
      capped_(std::move(capped)) {}

std::string_view FixedRecordBuilder::Build(std::string_view record) {
  out_.resize(size_t(std::max(length_, 0)));
  BuildInto(record, out_.data());
  return out_;
}

void FixedRecordBuilder::BuildInto(std::string_view record, char* out) {
  fields_.resize(widths_.size());
  size_t surplus = record.size();
  SplitFields(record, fields_, surplus);
  cut_ = surplus < record.size();
  // A record without quotes, as most are, has none to take out of its fields.
  const bool quoted = record.find('"') != std::string_view::npos;
  const PlacedCuts cuts =
      PlaceValues(fields_, widths_, length_, quoted, utf8_, capped_, out, scratch_);
  cut_characters_ = cuts.characters;
  cut_capped_ = cuts.capped;
}

}  // namespace tabrook
