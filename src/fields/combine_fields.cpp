#include "fields/combine_fields.h"

#include <algorithm>

#include "lists/delimited.h"

namespace tabrook {

namespace {

std::string_view Unquoted(std::string_view field, std::string& buffer) {
  UnquoteField(field, buffer);
  return buffer;
}

}  // namespace

std::string_view FieldCombiner::Combine(std::string_view record) {
  if (constant_ < 1 || mobile_ < 1 || constant_ == mobile_) return record;
  // Only the fields up to the later of the two are looked for; the rest of
  // the record, from the separator after it, stays as it stands.
  const size_t last = size_t(std::max(constant_, mobile_));
  fields_.resize(last);
  size_t rest = record.size();
  if (size_t(SplitFields(record, std::span<std::string_view>(fields_), rest)) < last) return record;
  const std::string_view c = fields_[size_t(constant_ - 1)];
  const std::string_view m = fields_[size_t(mobile_ - 1)];
  // Fields with quotes are joined by their values, out of the quotes, and
  // the result is quoted. Fields without them hold no comma either, and are
  // joined as they stand.
  const bool quoted =
      c.find('"') != std::string_view::npos || m.find('"') != std::string_view::npos;
  const std::string_view c_value = quoted ? Unquoted(c, c_value_) : c;
  const std::string_view m_value = quoted ? Unquoted(m, m_value_) : m;
  std::string& joined = quoted ? value_ : combined_;
  joined.assign(c_value);
  if (!c_value.empty() && !m_value.empty()) joined.append(delimiter_);
  joined.append(m_value);
  if (quoted) {
    combined_.clear();
    QuoteField(value_, QuoteMode::kAlways, combined_);
  }

  // The constant field takes its new text; the mobile one leaves, so the
  // fields behind it move one place to the left. Around the two the record
  // is copied in its stretches as it stands, commas included.
  const auto begin = [&](int field) {
    return size_t(fields_[size_t(field - 1)].data() - record.data());
  };
  const auto end = [&](int field) { return begin(field) + fields_[size_t(field - 1)].size(); };
  const auto stretch = [&](size_t from, size_t to) { out_.append(record.substr(from, to - from)); };
  out_.clear();
  if (mobile_ > constant_) {
    stretch(0, begin(constant_));
    out_.append(combined_);
    stretch(end(constant_), end(mobile_ - 1));
    stretch(end(mobile_), record.size());
  } else {
    stretch(0, begin(mobile_));
    stretch(begin(mobile_ + 1), begin(constant_));
    out_.append(combined_);
    stretch(end(constant_), record.size());
  }
  return out_;
}

void CombineFields(std::string& record, int mobile, int constant, std::string_view delimiter) {
  FieldCombiner combiner(constant, mobile, std::string(delimiter));
  const std::string_view combined = combiner.Combine(record);
  if (combined.data() != record.data()) record.assign(combined);
}

}  // namespace tabrook
