#include "lists/delimited.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tabrook {

namespace {

constexpr char kComma = ',', kQuote = '"';

// The bytes that a value cannot hold outside quotes and read back the same.
constexpr auto kNeedsQuotes = [] {
  std::array<bool, 256> table{};
  for (const unsigned char c : {',', '"', '\r', '\n'}) table[c] = true;
  return table;
}();

template <typename Field>
void JoinAny(std::span<const Field> fields, int m, std::string& out) {
  for (int i = 0; i < m; ++i) {
    if (i > 0) out += kComma;
    if (size_t(i) < fields.size()) out.append(fields[size_t(i)]);
  }
}

// The first `c` in text[from, to), or `to`. The scans go from quote to
// quote and from comma to comma, which memchr does many bytes at a time.
size_t Find(std::string_view text, char c, size_t from, size_t to) {
  if (from >= to) return to;
  const void* hit = std::memchr(text.data() + from, c, to - from);
  return hit ? size_t(static_cast<const char*>(hit) - text.data()) : to;
}

// How many bytes c the n bytes at p hold. Blocks of 32 are counted by a
// loop of fixed length, which the compiler makes vector code.
size_t CountByte(const char* p, size_t n, char c) {
  size_t count = 0;
  for (; n >= 32; p += 32, n -= 32) {
    unsigned char block = 0;
    for (int k = 0; k < 32; ++k) block += p[k] == c;
    count += block;
  }
  for (; n > 0; ++p, --n) count += *p == c;
  return count;
}

}  // namespace

int CountFields(std::string_view record) {
  if (record.empty()) return 0;
  size_t commas = 0;
  for (size_t p = 0; p < record.size();) {
    const size_t quote = Find(record, kQuote, p, record.size());
    commas += CountByte(record.data() + p, quote - p, kComma);
    if (quote == record.size()) break;
    p = Find(record, kQuote, quote + 1, record.size()) + 1;  // past the closing quote
  }
  return int(commas) + 1;
}

int SplitFields(std::string_view record, std::span<std::string_view> fields) {
  size_t surplus = 0;
  return SplitFields(record, fields, surplus);
}

int SplitFields(std::string_view record, std::span<std::string_view> fields, size_t& surplus) {
  std::fill(fields.begin(), fields.end(), std::string_view());
  const size_t n = fields.size();
  surplus = n == 0 ? 0 : record.size();
  if (record.empty() || n == 0) return 0;
  size_t start = 0, i = 0;
  for (size_t p = 0; p < record.size();) {
    const size_t quote = Find(record, kQuote, p, record.size());
    for (size_t c = Find(record, kComma, p, quote); c < quote;
         c = Find(record, kComma, c + 1, quote)) {
      fields[i++] = record.substr(start, c - start);
      start = c + 1;
      if (i == n) {  // the array is full: the rest is dropped
        surplus = c;
        return int(i);
      }
    }
    if (quote == record.size()) break;
    p = Find(record, kQuote, quote + 1, record.size()) + 1;  // past the closing quote
  }
  fields[i++] = record.substr(start);  // empty after a final separator
  return int(i);
}

int SplitFields(std::string_view record, int n, std::vector<std::string_view>& fields) {
  fields.resize(size_t(std::max(n, 0)));
  return SplitFields(record, std::span<std::string_view>(fields));
}

void JoinFields(std::span<const std::string_view> fields, int m, std::string& out) {
  JoinAny(fields, m, out);
}

void JoinFields(std::span<const std::string> fields, int m, std::string& out) {
  JoinAny(fields, m, out);
}

bool NeedsQuotes(std::string_view value) {
  for (const char c : value)
    if (kNeedsQuotes[static_cast<unsigned char>(c)]) return true;
  return false;
}

void QuoteField(std::string_view value, QuoteMode mode, std::string& out) {
  if (mode == QuoteMode::kNeeded && !NeedsQuotes(value)) {
    out.append(value);
    return;
  }
  out += kQuote;
  for (size_t p = 0; p < value.size();) {
    const size_t quote = std::min(value.find(kQuote, p), value.size());
    out.append(value.substr(p, quote - p));
    if (quote == value.size()) break;
    out.append(2, kQuote);  // a quote inside quotes is written twice
    p = quote + 1;
  }
  out += kQuote;
}

std::string QuoteField(std::string_view value, QuoteMode mode) {
  std::string out;
  QuoteField(value, mode, out);
  return out;
}

void UnquoteField(std::string_view field, std::string& out) {
  out.clear();
  bool inside = false;
  for (size_t p = 0; p < field.size();) {
    const size_t quote = std::min(field.find(kQuote, p), field.size());
    out.append(field.substr(p, quote - p));
    if (quote == field.size()) break;
    if (inside && quote + 1 < field.size() && field[quote + 1] == kQuote) {
      out += kQuote;  // a doubled quote inside quotes stands for one
      p = quote + 2;
    } else {
      inside = !inside;
      p = quote + 1;
    }
  }
}

std::string UnquoteField(std::string_view field) {
  std::string out;
  UnquoteField(field, out);
  return out;
}

std::span<std::string> FieldRewrite::Split(std::string_view record) {
  views_.resize(values_.size());
  size_t surplus = record.size();
  SplitFields(record, views_, surplus);
  for (size_t i = 0; i < values_.size(); ++i) values_[i].assign(views_[i]);
  surplus_.assign(record.substr(surplus));
  return values_;
}

std::string_view FieldRewrite::Join() {
  joined_.clear();
  JoinFields(std::span<const std::string>(values_), n_, joined_);
  joined_.append(surplus_);
  return joined_;
}

}  // namespace tabrook
