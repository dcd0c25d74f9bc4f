// The byte-value lists of literal translation: the cleaned text, the bytes
// it gives (against a plain reading of the rules), and the translation run
// fed block by block against the preview, which sees the whole text at once.

#include <algorithm>
#include <set>
#include <string>

#include "convert/literal_bytes.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

namespace tabrook::fuzz {

namespace {

// The bytes by the rules: only digits and commas count, the commas separate
// values, and a value of one to three digits below 256 is a byte.
std::string ModelBytes(std::string_view text) {
  std::string bytes, value;
  auto take = [&] {
    if (!value.empty() && value.size() <= 3 && std::stoi(value) < 256)
      bytes.push_back(char(std::stoi(value)));
    value.clear();
  };
  for (char c : text) {
    if (c >= '0' && c <= '9') value += c;
    if (c == ',') take();
  }
  take();
  return bytes;
}

}  // namespace

int FuzzByteValues(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  size_t block = 1 + input.Number(63);
  TranslatePairs pairs;
  for (int i = 0; i < 4 && !input.empty(); ++i) {
    std::string search_text(input.Text('|')), replacement_text(input.Text('|'));
    const std::string typed = search_text;
    const std::string search = ParseByteValues(search_text);
    FUZZ_CHECK(search == ModelBytes(typed));
    for (char c : search_text) FUZZ_CHECK((c >= '0' && c <= '9') || c == ',' || c == ' ');
    FUZZ_CHECK(!search_text.starts_with(',') && !search_text.ends_with(','));
    // What the form shows after cleaning reads as the same bytes again.
    std::string again = search_text;
    FUZZ_CHECK(ParseByteValues(again) == search);
    if (!search.empty()) pairs.push_back({search, ParseByteValues(replacement_text)});
  }
  const std::string_view text = input.Rest();

  // A run reads blocks of 2048 bytes, longer than any search the form holds.
  std::string run;
  const LiteralTranslator translator(pairs);
  block = std::max(block, translator.longest_search() + 1);
  for (size_t at = 0; at < text.size();) {
    const std::string_view piece = text.substr(at, block);
    const size_t used = translator.Translate(piece, piece.size() < block, run);
    FUZZ_CHECK(used >= 1 && used <= piece.size());
    at += used;
  }
  std::set<char> first_bytes;
  for (const TranslatePair& pair : pairs) first_bytes.insert(pair.search[0]);
  if (first_bytes.size() == pairs.size()) {
    std::string preview(text);
    PreviewLiteral(preview, pairs);
    FUZZ_CHECK(run == preview);
  }
  if (pairs.empty()) FUZZ_CHECK(run == text);
  return 0;
}

}  // namespace tabrook::fuzz
