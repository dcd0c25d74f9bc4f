#include "convert/literal_bytes.h"

#include <algorithm>
#include <cstring>

namespace tabrook {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Only the digits and the commas of the text, runs of commas as one comma,
// without a leading comma and then without a trailing one.
void CleanByteList(std::string& text) {
  size_t kept = 0;
  for (const char c : text) {
    if (!IsDigit(c) && c != ',') continue;
    if (c == ',' && kept > 0 && text[kept - 1] == ',') continue;
    text[kept++] = c;
  }
  text.resize(kept);
  if (!text.empty() && text.front() == ',') text.erase(0, 1);
  if (!text.empty() && text.back() == ',') text.pop_back();
}

}  // namespace

std::string ParseByteValues(std::string& text) {
  CleanByteList(text);
  std::string bytes;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const size_t length = end - start;
    // A long run of digits is no byte; it is not added up past 999.
    int value = 0;
    for (size_t i = start; i < end && value < 1000; ++i) value = value * 10 + (text[i] - '0');
    if (length <= 3 && value < 256)
      bytes.push_back(char(value));
    else
      std::fill(text.begin() + long(start), text.begin() + long(end), ' ');
    start = end + 1;
  }
  return bytes;
}

void PreviewLiteral(std::string& text, const TranslatePairs& pairs) {
  std::string result;
  result.reserve(text.size());
  const std::string_view rest_of(text);
  size_t i = 0;
  while (i < text.size()) {
    const std::string_view here = rest_of.substr(i);
    const TranslatePair* match = nullptr;
    for (const TranslatePair& pair : pairs) {
      if (!pair.search.empty() && here.starts_with(pair.search)) {
        match = &pair;
        break;
      }
    }
    if (match) {
      result += match->replacement;
      i += match->search.size();
    } else {
      result.push_back(text[i++]);
    }
  }
  text.swap(result);
}

LiteralTranslator::LiteralTranslator(const TranslatePairs& pairs) : pairs_(pairs) {
  for (size_t i = 0; i < pairs.size(); ++i) {
    const std::string& search = pairs[i].search;
    if (search.empty()) continue;
    first_byte_[uint8_t(search[0])] = uint16_t(i + 1);  // the last such pair wins
    longest_ = std::max(longest_, search.size());
  }
  int firsts = 0;
  for (int b = 0; b < 256; ++b) {
    if (first_byte_[size_t(b)] == 0) continue;
    ++firsts;
    only_first_ = b;
  }
  if (firsts != 1) only_first_ = -1;
}

size_t LiteralTranslator::Translate(std::string_view block, bool last, std::string& out) const {
  size_t limit = block.size();
  if (!last) limit = block.size() > longest_ ? block.size() - longest_ : 1;
  limit = std::min(limit, block.size());
  size_t i = 0;
  while (i < limit) {
    // The bytes before the next one that begins a pair go over in one piece.
    const size_t next = NextFirstByte(block, i, limit);
    out.append(block.data() + i, next - i);
    i = next;
    if (i == limit) break;
    const TranslatePair& pair = pairs_[first_byte_[uint8_t(block[i])] - 1];
    if (block.substr(i).starts_with(pair.search)) {
      out += pair.replacement;
      i += pair.search.size();
    } else {
      out.push_back(block[i++]);
    }
  }
  return i;
}

size_t LiteralTranslator::NextFirstByte(std::string_view block, size_t from, size_t to) const {
  if (only_first_ >= 0) {  // the usual case, one first byte: memchr finds it fast
    const void* hit = std::memchr(block.data() + from, only_first_, to - from);
    return hit ? size_t(static_cast<const char*>(hit) - block.data()) : to;
  }
  while (from < to && first_byte_[uint8_t(block[from])] == 0) ++from;
  return from;
}

}  // namespace tabrook
