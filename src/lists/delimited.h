#pragma once
// The comma-delimited record syntax, the one definition for the whole
// system. Scanning a record from the left, every double quote switches
// between outside and inside quotes; a comma outside quotes separates
// fields. Fields keep every byte they have, their quotes and blanks
// included; nothing is unescaped. These are pure functions on bytes.
//
// Field arrays here count from 0: fields[0] is the record's first field.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tabrook {

enum class QuoteMode { kNeeded, kAlways };

// The number of separators plus 1; 0 for an empty record.
int CountFields(std::string_view record);

// Fills fields[0..size) with the record's first fields, as views into the
// record; elements past its last field become empty. When the record has
// more fields, the last element holds only the text up to its separator
// and the rest is dropped. Returns how many elements the record filled.
int SplitFields(std::string_view record, std::span<std::string_view> fields);
// The same into a reused vector sized to n elements.
int SplitFields(std::string_view record, int n, std::vector<std::string_view>& fields);

// Appends fields 0..m-1 to `out`, separated by commas; elements beyond the
// array count as empty. No quote is added or removed.
void JoinFields(std::span<const std::string_view> fields, int m, std::string& out);
void JoinFields(std::span<const std::string> fields, int m, std::string& out);

// Appends the value as written into a delimited record: enclosed in double
// quotes always, or only when it holds a comma. Quotes inside stay as they are.
void QuoteField(std::string_view value, QuoteMode mode, std::string& out);
std::string QuoteField(std::string_view value, QuoteMode mode);

// The field with every double quote removed, wherever it stands.
void UnquoteField(std::string_view field, std::string& out);
std::string UnquoteField(std::string_view field);

// The field-wise rewrite: every record is split into exactly n fields (the
// field count of the list's first record), the operation changes them, and
// they are joined again, so every output record has n fields. The buffers
// are reused from record to record.
class FieldRewrite {
 public:
  explicit FieldRewrite(int n) : n_(n < 0 ? 0 : n), values_(size_t(n_)) {}
  int count() const { return n_; }

  // The record's n fields, copied so that the operation may change them.
  std::span<std::string> Split(std::string_view record);
  // The n fields joined; the view holds until the next Join.
  std::string_view Join();

 private:
  int n_;
  std::vector<std::string_view> views_;
  std::vector<std::string> values_;
  std::string joined_;
};

}  // namespace tabrook
