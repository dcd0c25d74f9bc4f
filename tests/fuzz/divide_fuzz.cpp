// Dividing and combining fields: whatever the record, the word lists and the
// field number, nothing of the record is lost. A divided field's value is
// its two parts' values with the one blank between them (or without it when
// a part is empty), every other field stays, and combining takes one field
// away.

#include <string>
#include <vector>

#include "fields/combine_fields.h"
#include "fields/divide_fields.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "lists/delimited.h"

namespace tabrook::fuzz {

namespace {

std::vector<std::string> Fields(std::string_view record) {
  std::vector<std::string_view> views;
  SplitFields(record, CountFields(record), views);
  return {views.begin(), views.end()};
}

void CheckDivided(std::string_view record, int field, std::string_view out, bool right_to_left) {
  const std::vector<std::string> in = Fields(record);
  if (int(in.size()) < field) {
    FUZZ_CHECK(out == record);
    return;
  }
  // A field is divided by its value, out of its quotes.
  const std::string text = UnquoteField(in[size_t(field - 1)]);
  const std::vector<std::string> got = Fields(out);
  FUZZ_CHECK(got.size() == in.size() + 1);
  const std::string first = UnquoteField(got[size_t(field - 1)]);
  const std::string second = UnquoteField(got[size_t(field)]);
  // A blank at the field's edge may go with an empty part; no other byte may.
  if (first.empty() || second.empty())
    FUZZ_CHECK(first + second == text || first + " " + second == text);
  else
    FUZZ_CHECK(first + " " + second == text);
  for (size_t i = 0; i < in.size(); ++i) {
    if (i + 1 < size_t(field)) FUZZ_CHECK(got[i] == in[i]);
    if (i + 1 > size_t(field)) FUZZ_CHECK(got[i + 1] == in[i]);
  }
  (void)right_to_left;
}

}  // namespace

int FuzzDivide(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const int field = input.Number(6);
  const int other = input.Number(6);
  std::vector<std::string> suffixes, prefixes;
  for (std::string_view word : {input.Text('|'), input.Text('|')})
    if (!word.empty()) suffixes.emplace_back(word);
  for (std::string_view word : {input.Text('|'), input.Text('|')})
    if (!word.empty()) prefixes.emplace_back(word);
  const std::string_view name = input.Text('|');
  const std::string_view delimiter = input.Text('|');
  const std::string_view record = input.Rest();
  const ExceptionLists lists{suffixes, prefixes};

  for (bool right_to_left : {true, false}) {
    const std::string out = right_to_left ? DivideRightToLeft(record, field, lists)
                                          : DivideLeftToRight(record, field, lists);
    if (field >= 1) {
      CheckDivided(record, field, out, right_to_left);
    } else {
      FUZZ_CHECK(out == record);
    }
    FieldDivider divider(
        right_to_left ? DivideDirection::kRightToLeft : DivideDirection::kLeftToRight, field,
        lists);
    FUZZ_CHECK(divider.Divide(record) == out);
    FUZZ_CHECK(divider.Divide(record) == out);  // the buffers kept between records
  }

  // The name goes right after the field.
  const std::string named = InsertFieldName(record, field, name);
  const std::vector<std::string> in = Fields(record);
  if (field < 1 || int(in.size()) < field) {
    FUZZ_CHECK(named == record);
  } else if (record.find('"') == std::string_view::npos &&
             name.find_first_of(",\"") == std::string_view::npos) {
    const std::vector<std::string> got = Fields(named);
    FUZZ_CHECK(got.size() == in.size() + 1);
    FUZZ_CHECK(got[size_t(field)] == name);
  }

  // Combining two fields: one field fewer, the constant one holding both texts.
  std::string combined(record);
  CombineFields(combined, other, field, delimiter);
  const int n = int(in.size());
  if (field < 1 || other < 1 || field == other || n < std::max(field, other)) {
    FUZZ_CHECK(combined == record);
  } else if (delimiter.find_first_of(",\"") == std::string_view::npos) {
    // The values are combined out of their quotes.
    const std::vector<std::string> got = Fields(combined);
    const std::string c = UnquoteField(in[size_t(field - 1)]);
    const std::string m = UnquoteField(in[size_t(other - 1)]);
    const std::string both = c.empty() || m.empty() ? c + m : c + std::string(delimiter) + m;
    // An empty record of fields gives no field at all.
    if (!(n == 2 && combined.empty())) {
      FUZZ_CHECK(int(got.size()) == n - 1);
      FUZZ_CHECK(UnquoteField(got[size_t(field < other ? field - 1 : field - 2)]) == both);
    } else {
      FUZZ_CHECK(both.empty());
    }
  }
  return 0;
}

}  // namespace tabrook::fuzz
