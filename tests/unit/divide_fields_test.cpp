/*
 * Checks the division of one field of a comma-separated record into two at a blank, searched from
 * the right or from the left. A blank is free to divide at unless an exception list binds the
 * words beside it: a suffix such as JR to the word before it, a prefix such as VAN to the word
 * after it. Two tables run the same kind of case through each direction, and further tests cover
 * quoting, missing fields and a divider used repeatedly. The rest checks cutting a record around a
 * field, looking up a word, and adding the new field's name to the heading record.
 */
#include "fields/divide_fields.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tabrook {
namespace {

const std::vector<std::string> kSuffixes = {"JR", "III"};
const std::vector<std::string> kPrefixes = {"VAN", "DE"};
// Suffixes come first, then prefixes. The two vectors must be defined above this line, since
// objects at namespace scope in one file are initialised from top to bottom.
const ExceptionLists kLists{kSuffixes, kPrefixes};

struct DivideCase {
  std::string field;   // field 2 of the record "x,<field>,z"
  std::string first;   // the divided field afterwards
  std::string second;  // the new field
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DivideCase; without it a failing case would be printed as raw bytes.
void PrintTo(const DivideCase& c, std::ostream* os) {
  *os << '"' << c.field << '"';
}

// The record with the field as its middle field, so that the commas around
// it are checked as well.
std::string Middle(const std::string& field) {
  return "x," + field + ",z";
}

class RightToLeftTable : public ::testing::TestWithParam<DivideCase> {};
// In "John De Van Buren" the blanks after Van and De are bound by prefixes, which leaves the one
// after John. With no free blank the field stays whole in the first part ("Smith Jr"), but "van
// Buren", which begins with a prefix, goes whole into the second.
TEST_P(RightToLeftTable, DividesAtTheLastFreeBlank) {
  const DivideCase& c = GetParam();
  EXPECT_EQ(DivideRightToLeft(Middle(c.field), 2, kLists), "x," + c.first + "," + c.second + ",z");
}
// Just the dividing blank is dropped: "John  Smith" keeps its other blank at the end of the first
// part, and a trailing blank divides off an empty second part.
INSTANTIATE_TEST_SUITE_P(Cases, RightToLeftTable,
                         ::testing::Values(DivideCase{"John Smith", "John", "Smith"},
                                           DivideCase{"John Paul Smith", "John Paul", "Smith"},
                                           DivideCase{"John Smith Jr", "John", "Smith Jr"},
                                           DivideCase{"John Smith Jr III", "John", "Smith Jr III"},
                                           DivideCase{"John van Buren", "John", "van Buren"},
                                           DivideCase{"John De Van Buren", "John", "De Van Buren"},
                                           DivideCase{"Smith", "Smith", ""},
                                           DivideCase{"van Buren", "", "van Buren"},
                                           DivideCase{"Smith Jr", "Smith Jr", ""},
                                           DivideCase{"John  Smith", "John ", "Smith"},
                                           DivideCase{"John Smith ", "John Smith", ""},
                                           DivideCase{" Smith", "", "Smith"},
                                           DivideCase{"", "", ""},
                                           DivideCase{"\"John Smith\"", "\"John\"", "\"Smith\""},
                                           // Words are upper-cased before the look-up.
                                           DivideCase{"John Smith jr", "John", "Smith jr"}));

class LeftToRightTable : public ::testing::TestWithParam<DivideCase> {};
// In "Smith Jr John" the first blank is bound by the suffix, so the second divides. A field
// without a free blank goes whole into the second part, so "Smith" gives an empty first part, the
// reverse of the other direction.
TEST_P(LeftToRightTable, DividesAtTheFirstFreeBlank) {
  const DivideCase& c = GetParam();
  EXPECT_EQ(DivideLeftToRight(Middle(c.field), 2, kLists), "x," + c.first + "," + c.second + ",z");
}
INSTANTIATE_TEST_SUITE_P(
    Cases, LeftToRightTable,
    ::testing::Values(DivideCase{"John Smith", "John", "Smith"},
                      DivideCase{"John Paul Smith", "John", "Paul Smith"},
                      DivideCase{"Van Buren Martin", "Van Buren", "Martin"},
                      DivideCase{"Smith Jr John", "Smith Jr", "John"},
                      DivideCase{"Smith Jr III John", "Smith Jr III", "John"},
                      // The last word is never looked up as a suffix.
                      DivideCase{"Smith Jr", "Smith", "Jr"}, DivideCase{"Smith", "", "Smith"},
                      DivideCase{"Van De", "", "Van De"},
                      DivideCase{"de van Buren Smith", "de van Buren", "Smith"},
                      DivideCase{"John  Smith", "John", " Smith"}, DivideCase{"", "", ""},
                      DivideCase{"\"John Smith\"", "\"John\"", "\"Smith\""}));

TEST(DivideFields, CutsByTheRecordsOwnFields) {
  // With empty lists each blank is free.
  const ExceptionLists none;
  // First and last field, a quoted comma, an empty last field after a comma.
  EXPECT_EQ(DivideRightToLeft("John Smith,12", 1, none), "John,Smith,12");
  EXPECT_EQ(DivideRightToLeft("12,John Smith", 2, none), "12,John,Smith");
  // A quoted field is divided by its value; both parts are quoted again.
  EXPECT_EQ(DivideRightToLeft("\"Smith, John Q\",1", 1, none), "\"Smith, John\",\"Q\",1");
  EXPECT_EQ(DivideRightToLeft("AC,\"Ascension Island\"", 2, none), "AC,\"Ascension\",\"Island\"");
  // The value is 5" pipe, steel and its first blank follows the quote mark. The first part, 5",
  // has its quote doubled again when written, and the comma stays inside the second part's quotes.
  EXPECT_EQ(DivideLeftToRight("\"5\"\" pipe, steel\"", 1, none), "\"5\"\"\",\"pipe, steel\"");
  // The new part is empty but still gets quotes, because the divided field had them.
  EXPECT_EQ(DivideRightToLeft("\"Smith\",1", 1, none), "\"Smith\",\"\",1");
  EXPECT_EQ(DivideRightToLeft("a,John Smith Jr,", 2, kLists), "a,John,Smith Jr,");
  EXPECT_EQ(DivideLeftToRight("a,b,", 2, none), "a,,b,");
  // Items in lower case, written outside the program, never match.
  const std::vector<std::string> lower = {"jr"};
  EXPECT_EQ(DivideRightToLeft("John Smith jr", 1, {lower, {}}), "John Smith,jr");
  // A record without the field keeps all its text.
  EXPECT_EQ(DivideRightToLeft("a,b", 3, kLists), "a,b");
  EXPECT_EQ(DivideLeftToRight("a", 3, kLists), "a");
  // An empty record has no fields at all, so even field 1 is missing.
  EXPECT_EQ(DivideRightToLeft("", 1, kLists), "");
}

TEST(DivideFields, DividerReusesItsBuffers) {
  FieldDivider divider(DivideDirection::kRightToLeft, 1, kLists);
  EXPECT_EQ(divider.Divide("John Smith Jr,1"), "John,Smith Jr,1");
  // Shorter than the record before and without a second field, so text left over from the first
  // call would show here.
  EXPECT_EQ(divider.Divide("Ann Lee"), "Ann,Lee");
  // The name goes in after the divider's own field, 1, where the second part stands in the divided
  // records.
  EXPECT_EQ(divider.InsertName("Name,Zip", "LAST"), "Name,LAST,Zip");
}

TEST(SplitAroundField, GivesTheThreeParts) {
  // The field keeps its quotes and the comma that ends it, so before, field and after joined
  // together give the record back.
  FieldCut cut = SplitAroundField("a,\"b,c\",d", 2);
  ASSERT_TRUE(cut.found);
  EXPECT_EQ(cut.before, "a,");
  EXPECT_EQ(cut.field, "\"b,c\",");
  EXPECT_EQ(cut.after, "d");
  EXPECT_TRUE(cut.separated);

  cut = SplitAroundField("a,b", 2);
  EXPECT_EQ(cut.before, "a,");
  EXPECT_EQ(cut.field, "b");
  EXPECT_FALSE(cut.separated);

  // `after` is empty here as it is for "a,b"; only `separated` tells that an empty third field
  // follows.
  cut = SplitAroundField("a,b,", 2);
  EXPECT_EQ(cut.field, "b,");
  EXPECT_EQ(cut.after, "");
  EXPECT_TRUE(cut.separated);

  EXPECT_FALSE(SplitAroundField("a,b", 3).found);
  EXPECT_FALSE(SplitAroundField("", 1).found);
  // Fields are numbered from 1.
  EXPECT_FALSE(SplitAroundField("a", 0).found);
}

TEST(IsException, ComparesExactly) {
  // A match is -1 and no match 0. The whole word must be equal, so neither "J" nor "JRS" matches
  // "JR".
  EXPECT_EQ(IsException("JR", kSuffixes), -1);
  EXPECT_EQ(IsException("III", kSuffixes), -1);
  EXPECT_EQ(IsException("jr", kSuffixes), 0);
  EXPECT_EQ(IsException("J", kSuffixes), 0);
  EXPECT_EQ(IsException("JRS", kSuffixes), 0);
  // An empty word is no exception, even when the list holds an empty item.
  const std::vector<std::string> with_empty = {"", "A"};
  EXPECT_EQ(IsException("", with_empty), 0);
  EXPECT_EQ(IsException("A", {}), 0);
}

struct NameCase {
  std::string record;
  int field;
  std::string expected;
};
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << '"' << c.record << "\" " << c.field;
}
class InsertFieldNameTable : public ::testing::TestWithParam<NameCase> {};
TEST_P(InsertFieldNameTable, InsertsAfterTheField) {
  EXPECT_EQ(InsertFieldName(GetParam().record, GetParam().field, "FIRST"), GetParam().expected);
}
// "Last," has an empty second field, so the name follows both commas; "Last,," has a third empty
// field, whose comma stays after the name. Where the field is missing, the record comes back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertFieldNameTable,
    ::testing::Values(NameCase{"Last,First,Zip", 1, "Last,FIRST,First,Zip"},
                      NameCase{"Last,First,Zip", 3, "Last,First,Zip,FIRST"},
                      NameCase{"Last,First,Zip", 2, "Last,First,FIRST,Zip"},
                      NameCase{"\"Name, Full\",Zip", 1, "\"Name, Full\",FIRST,Zip"},
                      NameCase{"Last,", 2, "Last,,FIRST"}, NameCase{"Last,,", 2, "Last,,FIRST,"},
                      NameCase{"Name", 1, "Name,FIRST"}, NameCase{"Name", 2, "Name"},
                      NameCase{"", 1, ""}));

}  // namespace
}  // namespace tabrook
