#pragma once
// What the filter runs do to the records of a list: the first record is
// kept as it is and gives the field count N; every later record is split
// into N fields, changed, and joined again, or, when one field is changed
// and the record has N fields or more, only that field is taken out and
// put back. Pure; the buffers are reused from record to record so that a
// run takes no memory per field.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filters/field_filter.h"
#include "filters/phone_format.h"
#include "filters/phone_number.h"
#include "lists/delimited.h"

namespace tabrook {

// Changes the fields of one record; gives how many of them it had to leave
// as they were (a telephone number with digits the format has no room for),
// for the run to tell.
using FieldChange = std::function<int(std::span<std::string> fields)>;
// Changes the value of the one field it is for; gives 1 when it had to
// leave it as it was, else 0.
using OneFieldChange = std::function<int(std::string& field)>;
// The same for a change that writes the field's new value into `value`
// (the field as it was when it leaves it so), so that the record's own
// field is not copied out first.
using FieldValueChange = std::function<int(std::string_view field, std::string& value)>;

// The character filters on every field (target 0) or on field `target`
// (1-based) only; a target beyond the fields changes nothing.
void FilterRecordFields(std::span<std::string> fields, int target, const FilterCodes& codes);
// The same with the codes' tables made once for a run.
void FilterRecordFields(std::span<std::string> fields, int target, const FieldFilter& filter);

// A FieldChange that rewrites field `target` (1-based) as a telephone number
// in the given style (1 hard, 2 soft); a disabled format changes nothing,
// and a number with digits the format has no room for stays as it was.
class PhoneFieldChange {
 public:
  PhoneFieldChange(int target, int style, const PhoneFormat& format)
      : target_(target), disabled_(format.disabled()), writer_(style, format) {}
  int operator()(std::span<std::string> fields);
  // The target field's value, given alone: its new value into `value`.
  int operator()(std::string_view field, std::string& value);

 private:
  int target_;
  bool disabled_;
  PhoneWriter writer_;
  std::string value_;  // the field's new value, for the fields given whole
};

class RecordRewrite {
 public:
  explicit RecordRewrite(FieldChange change) : change_(std::move(change)) {}
  // A rewrite of field `target` (1-based) only. A record with at least the
  // field count is written as it was read but for that field; a target
  // beyond the count changes nothing.
  RecordRewrite(int target, OneFieldChange change)
      : target_(target), one_change_(std::move(change)) {}
  RecordRewrite(int target, FieldValueChange change)
      : target_(target), value_change_(std::move(change)) {}
  // The character filters on every field, each written filtered straight
  // into the new record: the same bytes as filtering the fields that Split
  // gives and joining them.
  explicit RecordRewrite(const FieldFilter& every_field) : every_field_(every_field) {}

  // The list's first record, which fixes the field count; it is written as
  // it is.
  std::string_view First(std::string_view record);
  // The field count given instead, for a list whose first record is one
  // like the others.
  void SetFieldCount(int fields) { rewrite_ = FieldRewrite(fields); }
  // A later record rewritten; `changed` says whether it differs from what
  // was read. With a first record of no fields every record stays as it is.
  // The view holds until the next call.
  std::string_view Next(std::string_view record, bool& changed);
  // The fields that the last Next had to leave as they were.
  int left() const { return left_; }

  int field_count() const { return rewrite_.count(); }

 private:
  std::string_view FilterEveryField(std::string_view record, bool& changed);

  FieldChange change_;  // or, for one field only:
  int target_ = 0;
  OneFieldChange one_change_;
  FieldValueChange value_change_;
  std::optional<FieldFilter> every_field_;
  FieldRewrite rewrite_{0};
  std::vector<std::string_view> fields_;  // views into the record
  std::string padded_, filtered_;         // sized to the longest record so far
  std::string value_;                     // of the field a value change rewrites
  int left_ = 0;
};

}  // namespace tabrook
