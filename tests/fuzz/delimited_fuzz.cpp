// The delimited record model: the field count, splitting into any number of
// fields, joining back, quoting and the field-wise rewrite, checked against
// each other and against a count of the separators outside quotes.

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "lists/delimited.h"

namespace tabrook::fuzz {

namespace {

int ModelCount(std::string_view record) {
  if (record.empty()) return 0;
  int separators = 0;
  bool quoted = false;
  for (char c : record) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) ++separators;
  }
  return separators + 1;
}

}  // namespace

int FuzzDelimited(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const int wanted = input.Number(40);
  const std::string_view record = input.Rest();

  const int count = CountFields(record);
  FUZZ_CHECK(count == ModelCount(record));

  // All fields, joined again, are the record.
  std::vector<std::string_view> fields;
  FUZZ_CHECK(SplitFields(record, count, fields) == count);
  FUZZ_CHECK(int(fields.size()) == count);
  std::string joined;
  JoinFields(fields, count, joined);
  FUZZ_CHECK(joined == record);

  // Fewer fields give a front of the record; more add empty ones.
  const int filled = SplitFields(record, wanted, fields);
  FUZZ_CHECK(int(fields.size()) == wanted);
  FUZZ_CHECK(filled == std::min(wanted, count));
  joined.clear();
  JoinFields(fields, wanted, joined);
  if (wanted <= count) {
    FUZZ_CHECK(record.starts_with(joined));
    FUZZ_CHECK(wanted == count || record.size() > joined.size());
  } else {
    FUZZ_CHECK(joined ==
               std::string(record) + std::string(size_t(wanted - std::max(count, 1)), ','));
  }
  for (int i = filled; i < wanted; ++i) FUZZ_CHECK(fields[size_t(i)].empty());

  // The rewrite keeps a record of its own field count, and one of more
  // fields keeps its surplus fields.
  FieldRewrite rewrite(count);
  rewrite.Split(record);
  FUZZ_CHECK(rewrite.Join() == record);
  if (wanted >= 1 && wanted < count) {
    FieldRewrite fewer(wanted);
    fewer.Split(record);
    FUZZ_CHECK(fewer.Join() == record);
  }

  // Any value, quoted always or where needed, is one field that unquotes
  // to it.
  const std::string value = UnquoteField(record);
  for (const std::string& value_of : {value, std::string(record)}) {
    const std::string quoted = QuoteField(value_of, QuoteMode::kAlways);
    FUZZ_CHECK(CountFields(quoted) == 1);
    FUZZ_CHECK(UnquoteField(quoted) == value_of);
    const std::string needed = QuoteField(value_of, QuoteMode::kNeeded);
    FUZZ_CHECK(CountFields(needed) == (value_of.empty() ? 0 : 1));
    FUZZ_CHECK(UnquoteField(needed) == value_of);
  }
  return 0;
}

}  // namespace tabrook::fuzz
