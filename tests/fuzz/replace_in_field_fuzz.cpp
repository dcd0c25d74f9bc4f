// Search and replace inside a field: pairs applied in turn with the change
// mask, against a plain left-to-right model for searches without anchors,
// and with the mask's promises checked for every search: text a replacement
// put in is never searched again, and text as read stays in its order.

#include <algorithm>
#include <string>

#include "convert/search_replace.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

namespace tabrook::fuzz {

namespace {

bool IsAnchored(std::string_view search) {
  return search != "^" && search.find('^') != std::string_view::npos;
}

// Every free occurrence of `search`, leftmost first, never overlapping.
void ModelReplace(std::string& field, std::string& mask, std::string_view search,
                  std::string_view replacement) {
  std::string out, out_mask;
  size_t i = 0;
  while (i < field.size()) {
    if (field.compare(i, search.size(), search) == 0 &&
        mask.compare(i, search.size(), std::string(search.size(), kReadChar)) == 0) {
      out.append(replacement);
      out_mask.append(replacement.size(), kReplacedChar);
      i += search.size();
    } else {
      out += field[i];
      out_mask += mask[i];
      ++i;
    }
  }
  field.swap(out);
  mask.swap(out_mask);
}

// The characters of the field that the mask marks as read, in order.
std::string ReadText(const std::string& field, const std::string& mask) {
  std::string text;
  for (size_t i = 0; i < field.size(); ++i)
    if (mask[i] == kReadChar) text += field[i];
  return text;
}

bool IsSubsequence(std::string_view part, std::string_view whole) {
  size_t j = 0;
  for (size_t i = 0; i < whole.size() && j < part.size(); ++i)
    if (whole[i] == part[j]) ++j;
  return j == part.size();
}

}  // namespace

int FuzzReplaceInField(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  std::string field(input.Text('|'));
  std::string mask(field.size(), kReadChar);
  for (int pair = 0; pair < 3 && !input.empty(); ++pair) {
    const std::string search(input.Text('|')), replacement(input.Text('|'));
    const std::string before = field, before_mask = mask;
    ReplaceInField(field, mask, search, replacement);

    FUZZ_CHECK(mask.size() == field.size());
    FUZZ_CHECK(mask.find_first_not_of("-+") == std::string::npos);
    // What was read stays read, in order; only read text is taken away.
    FUZZ_CHECK(IsSubsequence(ReadText(field, mask), ReadText(before, before_mask)));
    FUZZ_CHECK(std::count(mask.begin(), mask.end(), kReplacedChar) >=
               std::count(before_mask.begin(), before_mask.end(), kReplacedChar));
    if (search.empty()) FUZZ_CHECK(field == before && mask == before_mask);

    if (!search.empty() && !IsAnchored(search)) {
      std::string model = before, model_mask = before_mask;
      ModelReplace(model, model_mask, search, replacement);
      FUZZ_CHECK(field == model);
      FUZZ_CHECK(mask == model_mask);
    } else if (!search.empty()) {
      // An anchored search replaces once at most: the field is as it was,
      // or it holds one new run of the replacement.
      const bool same = field == before && mask == before_mask;
      const size_t grew = size_t(std::count(mask.begin(), mask.end(), kReplacedChar) -
                                 std::count(before_mask.begin(), before_mask.end(), kReplacedChar));
      FUZZ_CHECK(same || grew == replacement.size());
      if (!same) FUZZ_CHECK(field.find(replacement) != std::string::npos);
    }
  }
  return 0;
}

}  // namespace tabrook::fuzz
