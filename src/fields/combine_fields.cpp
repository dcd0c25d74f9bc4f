#include "fields/combine_fields.h"

#include <algorithm>
#include <cstring>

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
  // The constant field's new text: the two as they stand with the
  // delimiter between, or their values joined and quoted.
  std::string_view pieces[3] = {c, {}, m};
  if (!c.empty() && !m.empty()) pieces[1] = delimiter_;
  if (quoted) {
    const std::string_view c_value = Unquoted(c, c_value_);
    const std::string_view m_value = Unquoted(m, m_value_);
    value_.assign(c_value);
    if (!c_value.empty() && !m_value.empty()) value_.append(delimiter_);
    value_.append(m_value);
    combined_.clear();
    QuoteField(value_, QuoteMode::kAlways, combined_);
    pieces[0] = combined_;
    pieces[1] = pieces[2] = {};
  }

  // The constant field takes its new text; the mobile one leaves, so the
  // fields behind it move one place to the left. Around the two the record
  // is copied in its stretches as it stands, commas included, each stretch
  // and piece copied once into room made for all of them.
  const auto begin = [&](int field) {
    return size_t(fields_[size_t(field - 1)].data() - record.data());
  };
  const auto end = [&](int field) { return begin(field) + fields_[size_t(field - 1)].size(); };
  const auto stretch = [&](size_t from, size_t to) { return record.substr(from, to - from); };
  std::string_view parts[6];
  if (mobile_ > constant_) {
    parts[0] = stretch(0, begin(constant_));
    parts[4] = stretch(end(constant_), end(mobile_ - 1));
    parts[5] = stretch(end(mobile_), record.size());
  } else {
    parts[0] = stretch(0, begin(mobile_));
    parts[1] = stretch(begin(mobile_ + 1), begin(constant_));
    parts[5] = stretch(end(constant_), record.size());
  }
  // In record order: parts[1] stands between the fields when the mobile
  // one comes first, parts[4] when it comes second.
  size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  for (const std::string_view piece : pieces) size += piece.size();
  out_.resize(size);
  char* to = out_.data();
  const auto put = [&to](std::string_view part) {
    if (!part.empty()) std::memcpy(to, part.data(), part.size());
    to += part.size();
  };
  put(parts[0]);
  put(parts[1]);
  for (const std::string_view piece : pieces) put(piece);
  put(parts[4]);
  put(parts[5]);
  return out_;
}

void CombineFields(std::string& record, int mobile, int constant, std::string_view delimiter) {
  FieldCombiner combiner(constant, mobile, std::string(delimiter));
  const std::string_view combined = combiner.Combine(record);
  if (combined.data() != record.data()) record.assign(combined);
}

}  // namespace tabrook
