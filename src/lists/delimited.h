#pragma once
// The comma-delimited record syntax, the one definition for the whole
// system. Scanning a record from the left, every double quote switches
// between outside and inside quotes; a comma outside quotes separates
// fields. Fields keep every byte they have, their quotes and blanks
// included; only UnquoteField takes a field's value out of its quotes.
// These are pure functions on bytes.
//
// Field arrays here count from 0: fields[0] is the record's first field.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tabrook {

enum class QuoteMode { kNeeded, kAlways };

// The number of separators plus 1; 0 for an empty record.
int CountFields(std::string_view record);
// CountFields and the record's quotes, in one pass over its bytes.
struct FieldsAndQuotes {
  int fields = 0;
  int64_t quotes = 0;
};
FieldsAndQuotes CountFieldsAndQuotes(std::string_view record);
// The same, taking at most `step` bytes a step (1, 16 or 32; 32 only where
// the processor can), so that every form can be tested on any machine.
FieldsAndQuotes CountFieldsAndQuotes(std::string_view record, int step);

// Fills fields[0..size) with the record's first fields, as views into the
// record; elements past its last field become empty. When the record has
// more fields, the last element holds only the text up to its separator
// and the rest is dropped. Returns how many elements the record filled.
int SplitFields(std::string_view record, std::span<std::string_view> fields);
// The same, and `surplus` gets where the dropped rest begins: the separator
// after the last element, or the record's size when nothing is dropped.
int SplitFields(std::string_view record, std::span<std::string_view> fields, size_t& surplus);
// The same into a reused vector sized to n elements.
int SplitFields(std::string_view record, int n, std::vector<std::string_view>& fields);

// Raises widths[i] to the size in bytes of the value of the record's field
// i where it is wider, the value as UnquoteField of the elements that
// SplitFields fills gives it (fields past the record's last are empty),
// found in one pass over the record with nothing copied.
void WidenToValueSizes(std::string_view record, std::span<int> widths);
// The same with the scan that takes at most `step` bytes a step: 1, 16 or
// 32, as the machine has them (the widest is the one above).
void WidenToValueSizes(std::string_view record, std::span<int> widths, int step);

// Appends fields 0..m-1 to `out`, separated by commas; elements beyond the
// array count as empty. No quote is added or removed.
void JoinFields(std::span<const std::string_view> fields, int m, std::string& out);
void JoinFields(std::span<const std::string> fields, int m, std::string& out);

// Whether a value must be enclosed in quotes to be read back as it is: it
// holds a comma, a double quote or a line-end byte (CR or LF).
bool NeedsQuotes(std::string_view value);

// Appends the value as written into a delimited record: enclosed in double
// quotes always, or only when it needs them; inside the quotes each double
// quote of the value is written twice.
void QuoteField(std::string_view value, QuoteMode mode, std::string& out);
std::string QuoteField(std::string_view value, QuoteMode mode);

// The field's value: its quotes taken out, wherever they stand, but a
// doubled quote inside quotes gives one quote. So UnquoteField of
// QuoteField gives the value back.
void UnquoteField(std::string_view field, std::string& out);
std::string UnquoteField(std::string_view field);

// The field-wise rewrite: every record is split into n fields (the field
// count of the list's first record), the operation changes them, and they
// are joined again. A record with fewer fields gets empty ones at its end;
// one with more keeps its surplus fields as they stand, after the n that
// the operation sees. The buffers are reused from record to record.
class FieldRewrite {
 public:
  explicit FieldRewrite(int n) : n_(n < 0 ? 0 : n), values_(size_t(n_)) {}
  int count() const { return n_; }

  // The record's n fields, copied so that the operation may change them.
  std::span<std::string> Split(std::string_view record);
  // The n fields joined, then the surplus fields of the record as they
  // were; the view holds until the next Join.
  std::string_view Join();

  // For an operation that changes one field: field `target` (1-based, 1..n)
  // of a record with at least n fields, copied so that the operation may
  // change it, or null for a record with fewer, which takes Split and Join
  // to be padded. Only the separators up to that field and the n-th are
  // looked for; no other field is copied. The record must stay until
  // JoinOne.
  std::string* SplitOne(std::string_view record, int target);
  // The record of the last SplitOne with its field as the operation left
  // it: the bytes before and after the field as they stood, so the same
  // bytes as Split and Join give. `changed` says whether it differs from
  // the record; when not, the record itself is given. The view holds until
  // the next Join or JoinOne.
  std::string_view JoinOne(bool& changed);
  // SplitOne without the copy: whether the record has at least n fields,
  // and then `field` is field `target` as it stands in it.
  bool FindOne(std::string_view record, int target, std::string_view& field);
  // JoinOne with the field's new value given: the record of the last
  // FindOne or SplitOne with `value` in place of its field.
  std::string_view JoinOne(std::string_view value, bool& changed);

 private:
  int n_;
  std::vector<std::string_view> views_;
  std::vector<std::string> values_;
  std::string surplus_;  // from the separator after field n on, or empty
  std::string joined_;
  std::string_view record_;     // of the last SplitOne
  size_t begin_ = 0, end_ = 0;  // its field's place in it
  std::string one_;             // the field's value
};

}  // namespace tabrook
