#include "filters/record_rewrite.h"

#include <cstring>

#include "filters/phone_number.h"

namespace tabrook {

void FilterRecordFields(std::span<std::string> fields, int target, const FilterCodes& codes) {
  FilterRecordFields(fields, target, FieldFilter(codes));
}

void FilterRecordFields(std::span<std::string> fields, int target, const FieldFilter& filter) {
  if (target == 0) {
    for (std::string& field : fields) filter.Apply(field);
  } else if (target >= 1 && size_t(target) <= fields.size()) {
    filter.Apply(fields[size_t(target - 1)]);
  }
}

int PhoneFieldChange::operator()(std::span<std::string> fields) {
  if (target_ < 1 || size_t(target_) > fields.size()) return 0;
  std::string& field = fields[size_t(target_ - 1)];
  const int left = (*this)(field, value_);
  field.swap(value_);  // both keep their memory for the next record
  return left;
}

int PhoneFieldChange::operator()(std::string_view field, std::string& value) {
  if (disabled_) {
    value.assign(field);
    return 0;
  }
  return writer_.Write(field, value) ? 0 : 1;
}

std::string_view RecordRewrite::First(std::string_view record) {
  rewrite_ = FieldRewrite(CountFields(record));
  return record;
}

std::string_view RecordRewrite::Next(std::string_view record, bool& changed) {
  left_ = 0;
  if (rewrite_.count() == 0) {
    changed = false;
    return record;
  }
  if (every_field_) return FilterEveryField(record, changed);
  const int count = rewrite_.count();
  if (value_change_ && target_ >= 1 && target_ <= count) {
    std::string_view field;
    if (rewrite_.FindOne(record, target_, field)) {
      left_ = value_change_(field, value_);
      return rewrite_.JoinOne(value_, changed);
    }
    // Fewer fields than the count: padded as every field-wise rewrite is.
    std::string& padded = rewrite_.Split(record)[size_t(target_ - 1)];
    left_ = value_change_(padded, value_);
    padded.swap(value_);
  } else if (one_change_ && target_ >= 1 && target_ <= count) {
    if (std::string* field = rewrite_.SplitOne(record, target_)) {
      left_ = one_change_(*field);
      return rewrite_.JoinOne(changed);
    }
    // Fewer fields than the count: padded as every field-wise rewrite is.
    left_ = one_change_(rewrite_.Split(record)[size_t(target_ - 1)]);
  } else if (change_) {
    left_ = change_(rewrite_.Split(record));
  } else {
    rewrite_.Split(record);  // a target beyond the fields: only the padding
  }
  const std::string_view result = rewrite_.Join();
  changed = result != record;
  return result;
}

std::string_view RecordRewrite::FilterEveryField(std::string_view record, bool& changed) {
  const size_t count = size_t(rewrite_.count());
  constexpr size_t kPadding = FieldFilter::kPadding;
  // The record copied with room after it, so that the filter may read and
  // write whole chunks past a field's end. The buffers only grow.
  if (padded_.size() < record.size() + kPadding) padded_.resize(record.size() + kPadding);
  if (!record.empty()) std::memcpy(padded_.data(), record.data(), record.size());
  const std::string_view copy(padded_.data(), record.size());
  fields_.resize(count);
  size_t surplus = copy.size();
  SplitFields(copy, fields_, surplus);
  // Filtering never lengthens a field, so the record's own bytes and the
  // commas of the fields a short record lacks are room enough.
  const size_t room = record.size() + count + kPadding;
  if (filtered_.size() < room) filtered_.resize(room);
  char* const begin = filtered_.data();
  char* out = begin + every_field_->FilterJoined(fields_, begin);
  const std::string_view rest = record.substr(surplus);
  if (!rest.empty()) std::memcpy(out, rest.data(), rest.size());
  out += rest.size();
  const std::string_view result(begin, size_t(out - begin));
  changed = result != record;
  return result;
}

}  // namespace tabrook
