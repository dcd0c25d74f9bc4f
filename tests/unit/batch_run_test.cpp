// tabrook-run's runs in-process: exit statuses and their one-line messages,
// dry runs that write nothing and count what the real run counts,
// interrupts that leave the list as it was, and the presenter's lines.

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "batch/batch_presenter.h"
#include "batch/batch_report.h"
#include "batch_fixture.h"
#include "convert/fixed_record.h"
#include "convert/layout_value.h"
#include "filters/phone_format.h"
#include "lists/header_record.h"
#include "platform/text_locale.h"
#include "platform/utf8_text.h"

namespace tabrook {
namespace {

// A settings file of each kind that the operations take.
Files SettingsFiles() {
  // Four widths to match the four fields of the sample list; a layout with another number of
  // fields is refused by to-fixed, as the case "layout of other fields" below shows.
  const std::vector<int> widths = {14, 16, 5, 12};
  // The extension ties a file to its operation, so a test can name it without one: FMT for the two
  // conversions, TRL for literal, TRR for replace in whole records and TRF for replace with
  // --field, FLR and FLF likewise for filter, FLP for phone, DIV for divide. JR.SUF is not named
  // on a command line: the third value of NAMES.DIV, "JR", leads to it.
  return {
      {"WEEKLY.FMT", SettingsBytes({LayoutValue(RecordLength(widths), RulerOfWidths(widths))})},
      {"FIXED.FMT", SettingsBytes({LayoutValue(30, RulerOfWidths(std::vector<int>{12, 12, 6}))})},
      {"TABS.TRL", PairsBytes({"44", "9", "13,10", "10"})},
      {"NAMES.TRR", PairsBytes({"Lee", "LEE", "^Ann", "A."})},
      {"PHONES.TRF", PairsBytes({"555", "556"})},
      {"CLEAN.FLR", SettingsBytes({"Commas & Quotes", "Both", "Strip Periods", "*DISABLED*",
                                   "Convert 1/2 to .5"})},
      {"NAME.FLF", SettingsBytes({"Quotes Only", "All", "*DISABLED*", "Strip Hyphens"})},
      {"US.FLP",
       SettingsBytes({std::string("(") + kAreaMarker + ") " + kPrefixMarker + "-" + kSuffixMarker,
                      "Hard Format"})},
      {"NAMES.DIV", SettingsBytes({"Last", "Rt to Left", "JR", "*DISABLED*"})},
      {"JR.SUF", "Jr.\r\n"},
  };
}

// Starts each test with the sample list as names.txt in the batch directory. A test that needs
// other contents writes over it, and because a successful run replaces names.txt in place, a test
// with several runs must write the list again wherever it needs the same input.
class BatchRunTest : public BatchTest {
 protected:
  BatchRunTest() { TempDir::Write(batch / "names.txt", SampleList()); }
  // Every line of the output that names the program.
  static int Lines(const std::string& output) {
    int lines = 0;
    // The search goes on one character past the last match, so the loop ends once no prefix is
    // left. It counts prefixes, not line ends: a message broken over two lines would still count
    // as one.
    for (size_t at = 0; (at = output.find("tabrook-run: ", at)) != std::string::npos; ++at) ++lines;
    return lines;
  }
};

// Pins the whole summary line of a successful run. The sample has one header and 1800 records,
// hence 1801 records read. The header takes 21 bytes with its CR-LF, its line feed being at offset
// 20, so the bytes written are the list's size less 20 and less 1.
TEST_F(BatchRunTest, AFinishedRunTellsItsCountersAndBytes) {
  const BatchResult result = Batch(batch, {"header", "delete", "--backup"});
  EXPECT_EQ(result.status, 0);
  const std::string list = SampleList();
  EXPECT_EQ(TempDir::Read(batch / "names.txt"), list.substr(list.find('\n') + 1));
  EXPECT_EQ(TempDir::Read(batch / "names.bku"), list);
  EXPECT_EQ(result.output, "tabrook-run: header delete names.txt: done: Records Read 1801; " +
                               std::to_string(list.size()) + " bytes read, " +
                               std::to_string(list.size() - list.find('\n') - 1) +
                               " written; the list as it was kept in names.bku\n");
}

// A note made during the run must come out as its own line ahead of the summary. Only the first
// line is compared in full; the summary is searched for with a line feed before it, so other notes
// may stand between the two.
TEST_F(BatchRunTest, WhatTheScreenWouldTellInPassingComesBeforeTheSummary) {
  TempDir::Write(batch / "names.txt", "Name,Note\r\nAnn," + std::string(1200, 'x') + "\r\n");
  const BatchResult result = Batch(batch, {"to-fixed", "--autosize"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output.substr(0, result.output.find('\n') + 1),
            "tabrook-run: to-fixed names.txt: Field 2 is 1200 long: width set to 999\n");
  EXPECT_NE(result.output.find("\ntabrook-run: to-fixed names.txt: done: Records Converted 2;"),
            std::string::npos)
      << result.output;
  // The header is not measured: "Ann" gives the first width.
  EXPECT_EQ(TempDir::Read(batch / "names.txt").size(), 2u * (3 + 999 + 2));
}

// Counts values, not fields of the layout: the notes of 1200 and 1000 bytes are both over 999,
// which makes 2, while the "z" of the last record fits. The first width is 3 from "Ann", and the 4
// converted records include the header.
TEST_F(BatchRunTest, ValuesCutByTheWidthOf999AreCountedAfterTheRun) {
  const std::string list = "Name,Note\r\nAnn," + std::string(1200, 'x') + "\r\nBo," +
                           std::string(1000, 'y') + "\r\nCy,z\r\n";
  const std::string notice = "Fields cut to the width of 999: 2";
  TempDir::Write(batch / "names.txt", list);
  BatchResult result = Batch(batch, {"to-fixed", "--autosize"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.output.find("done: Records Converted 4; " + notice + "; widths 3,999; "),
            std::string::npos)
      << result.output;
  TempDir::Write(batch / "names.txt", list);
  // With --quiet the notes and the summary go, but a loss of data is still told, now as a line
  // marked "warning:".
  EXPECT_EQ(Batch(batch, {"to-fixed", "--autosize", "--quiet"}).output,
            "tabrook-run: to-fixed names.txt: warning: " + notice + "\n");
  TempDir::Write(batch / "names.txt", list);
  result = Batch(batch, {"to-fixed", "--autosize", "--summary", "json"});
  // With a JSON summary the same words must reach the report's notices, as the sole entry, so that
  // a script finds them without reading the output.
  EXPECT_EQ(result.report.notices, std::vector<std::string>{notice});
  // A layout's own 999 is the user's choice: nothing is told of it.
  const std::vector<int> widths = {3, 999};
  TempDir::Write(batch / "WIDE.FMT",
                 SettingsBytes({LayoutValue(RecordLength(widths), RulerOfWidths(widths))}));
  TempDir::Write(batch / "names.txt", list);
  EXPECT_EQ(Batch(batch, {"to-fixed", "--format", "WIDE", "--quiet"}).output, "");
}

// The second column is 2 bytes wide. In a UTF-8 locale "Z" is kept and its second byte becomes a
// blank, since the next character needs two bytes; in another locale the column holds "Z" and the
// first half of that character. The list's text is split after \xA9 because the "a" that follows
// would otherwise be read as part of the hex escape.
TEST_F(BatchRunTest, AUtf8ListIsCutBeforeItsCharactersAsTheScreensCutIt) {
  // Z\xC3\xBC: a width of 2 would cut the \xC3\xBC of "Zurich" in two.
  const std::string list =
      "Name,City,Id\r\na,Z\xC3\xBCrich,x\r\nb,\xC3\xA9"
      "a,y\r\n";
  const std::vector<int> widths = {5, 2, 2};
  TempDir::Write(batch / "V2.FMT",
                 SettingsBytes({LayoutValue(RecordLength(widths), RulerOfWidths(widths))}));
  for (bool utf8_locale : {true, false}) {
    SCOPED_TRACE(utf8_locale);
    SetLocaleIsUtf8(utf8_locale);
    TempDir::Write(batch / "names.txt", list);
    const BatchResult result = Batch(batch, {"to-fixed", "--format", "V2"});
    // The locale setting outlasts the run, so it is set back before the checks; the tests that
    // follow then start with plain bytes again.
    SetLocaleIsUtf8(false);
    EXPECT_EQ(result.status, 0);
    // One, not two: in record b the character \xC3\xA9 fills the 2 bytes exactly, so the "a" is
    // cut off at a character's end and no character had to be left out.
    const std::string told = "; Fields cut before a UTF-8 character: 1;";
    if (utf8_locale) {
      EXPECT_EQ(TempDir::Read(batch / "names.txt"),
                "Name Ci"
                "Id\r\na    Z x \r\nb    \xC3\xA9y \r\n");
      EXPECT_NE(result.output.find(told), std::string::npos) << result.output;
    } else {  // bytes, as ever
      EXPECT_EQ(TempDir::Read(batch / "names.txt"),
                "Name Ci"
                "Id\r\na    Z\xC3x \r\nb    \xC3\xA9y \r\n");
      EXPECT_EQ(result.output.find(told), std::string::npos) << result.output;
    }
  }
  SetLocaleIsUtf8(true);
  TempDir::Write(batch / "names.txt", list);
  const BatchResult quiet = Batch(batch, {"to-fixed", "--format", "V2", "--quiet"});
  SetLocaleIsUtf8(false);
  EXPECT_EQ(quiet.output,
            "tabrook-run: to-fixed names.txt: warning: Fields cut before a UTF-8 character: 1\n");
}

// The first record sets the layout at two fields. "c,d,e" and "g,h,i,j" have more and lose the
// rest, which makes the count 2; "f" has fewer, is filled with a blank and is not counted.
TEST_F(BatchRunTest, RecordsCutByTheLayoutAreToldInTheSummaryAndWhenQuiet) {
  const std::string list = "a,b\r\nc,d,e\r\nf\r\ng,h,i,j\r\n";
  TempDir::Write(batch / "names.txt", list);
  const BatchResult result = Batch(batch, {"to-fixed", "--autosize"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(TempDir::Read(batch / "names.txt"), "ab\r\ncd\r\nf \r\ngh\r\n");
  EXPECT_NE(result.output.find("done: Records Converted 4; Records cut (fields past the "
                               "layout): 2; "),
            std::string::npos)
      << result.output;
  TempDir::Write(batch / "names.txt", list);
  EXPECT_EQ(Batch(batch, {"to-fixed", "--autosize", "--quiet"}).output,
            "tabrook-run: to-fixed names.txt: warning: Records cut (fields past the layout): 2\n");
}

// Sizes the columns from the data, saves the layout and converts back with it. "Anne", "555-1212"
// and "98101" give 4, 8 and 5, so the 9 letters of the header name "Telephone" lose their last
// one. That letter is the only thing the way back cannot restore; the blanks that filled the
// columns are gone again.
TEST_F(BatchRunTest, AutoSizeTellsAndSavesItsWidthsForTheWayBack) {
  TempDir::Write(batch / "names.txt", "Name,Telephone,Zip\r\nAnne,555-1212,98101\r\nBo,555,9\r\n");
  const BatchResult result = Batch(batch, {"to-fixed", "--autosize", "--save-format", "BACK"});
  EXPECT_EQ(result.status, 0);
  const std::string told = "tabrook-run: to-fixed names.txt: ";
  // The last message with this prefix is the summary, so everything before it is compared: exactly
  // these two notes, in this order.
  EXPECT_EQ(result.output.substr(0, result.output.rfind(told)),
            told + "the header name \"Telephone\" of field 2 is cut to \"Telephon\" (width 8)\n" +
                told + "the layout is saved in " + batch.dir() + "BACK.FMT\n");
  EXPECT_NE(result.output.find(": done: Records Converted 3; widths 4,8,5; "), std::string::npos)
      << result.output;
  // The file the screen's F6 saves for these widths.
  const std::vector<int> widths = {4, 8, 5};
  EXPECT_EQ(TempDir::Read(batch / "BACK.FMT"),
            SettingsBytes({LayoutValue(RecordLength(widths), RulerOfWidths(widths))}));
  // This run reads the fixed list that the first run left in names.txt and the layout it saved, so
  // it depends on both.
  EXPECT_EQ(Batch(batch, {"to-delimited", "--format", "BACK"}).status, 0);
  EXPECT_EQ(TempDir::Read(batch / "names.txt"),
            "Name,Telephon,Zip\r\nAnne,555-1212,98101\r\nBo,555,9\r\n");
}

// A plain file under the work file's name does not stop a run: it is told, overwritten and gone at
// the end, and the result holds nothing of its contents. A directory of that name does stop it,
// see ARunThatCannotWriteFailsWithTheFileAndLeavesTheList.
TEST_F(BatchRunTest, AWorkFileLeftByAKilledRunIsReplacedAndTold) {
  TempDir::Write(batch / "names.$$$", "half of an earlier run");
  const BatchResult result = Batch(batch, {"header", "delete"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output.substr(0, result.output.find('\n') + 1),
            "tabrook-run: header delete names.txt: names.$$$ was left by an interrupted run and "
            "is replaced\n");
  EXPECT_FALSE(std::filesystem::exists(batch / "names.$$$"));
  const std::string list = SampleList();
  EXPECT_EQ(TempDir::Read(batch / "names.txt"), list.substr(list.find('\n') + 1));
}

TEST_F(BatchRunTest, QuietTellsNothingButErrors) {
  EXPECT_EQ(Batch(batch, {"header", "create", "--quiet"}).output, "");
  // The number of bytes to cut is far beyond the size of the list, so the command is refused with
  // status 2; its one line must come out in spite of --quiet.
  const BatchResult failed = Batch(batch, {"header", "cut", "99999999", "--quiet"});
  EXPECT_EQ(failed.status, 2);
  EXPECT_EQ(Lines(failed.output), 1);
}

// Runs a table of commands that must fail and checks three things for each: the exit status, the
// exact and only line of output, and a directory with the same files and bytes as before.
TEST_F(BatchRunTest, FailuresGiveTheirStatusAndOneLineAndLeaveTheList) {
  const std::string list = SampleList(), dir = batch.dir();
  struct Case {
    const char* name;
    std::string list;  // names.txt before the run; empty: none
    std::vector<std::string> args;
    // In this table 1 stands for a list that cannot be opened or holds no records, and 2 for an
    // argument or settings file that cannot be used with it.
    int status;
    std::string line;  // the one line, after "tabrook-run: "
  };
  // The order of the cases does not matter, as the list is written anew for each and the settings
  // files stay as they are. Some lists are chosen so that only one thing is wrong: "a,b" with
  // CR-LF is 5 bytes, so a cut of 5 leaves nothing, and the list for WIDE has a single field
  // because that layout has one.
  const std::vector<Case> cases = {
      {"missing list",
       "",
       {"header", "create"},
       1,
       "header create names.txt: Cannot open names.txt: No such file or directory"},
      {"no CR-LF",
       std::string(5000, 'x'),
       {"header", "delete"},
       1,
       "header delete names.txt: names.txt has no line end in its first 64 KiB: it holds no "
       "delimited records"},
      {"only the end mark",
       "\x1A\x1A",
       {"header", "create"},
       1,
       "header create names.txt: names.txt has no line end in its first 64 KiB: it holds no "
       "delimited records"},
      {"cut beyond the list",
       "a,b\r\n",
       {"header", "cut", "5"},
       2,
       "header cut names.txt: 5 bytes would leave nothing of names.txt (5 bytes)"},
      {"missing settings file",
       list,
       {"to-fixed", "--format", "NONE"},
       2,
       "to-fixed names.txt: settings file NONE not found (looked for " + dir + "NONE.FMT)"},
      {"settings file that is a directory",
       list,
       {"literal", "--pairs", "DIR.TRL"},
       2,
       "literal names.txt: " + dir + "DIR.TRL is no settings file: it cannot be read"},
      {"settings file that is a device read for ever",
       list,
       {"to-fixed", "--format", "/dev/zero"},
       2,
       "to-fixed names.txt: /dev/zero is not a regular file"},
      {"pairs file that is a device",
       list,
       {"literal", "--pairs", "/dev/urandom"},
       2,
       "literal names.txt: /dev/urandom is not a regular file"},
      {"settings file larger than any",
       list,
       {"replace", "--pairs", "HUGE"},
       2,
       "replace names.txt: " + dir + "HUGE.TRR is too large to be read"},
      {"layout without a ruler",
       list,
       {"to-fixed", "--format", "BAD"},
       2,
       "to-fixed names.txt: " + dir + "BAD.FMT line 1: no \"/\" and ruler of fields in order"},
      {"layout of other fields",
       "a,b\r\nc,d\r\n",
       {"to-fixed", "--format", "WEEKLY"},
       2,
       "to-fixed names.txt: " + dir + "WEEKLY.FMT holds 4 fields, the first record of names.txt 2"},
      {"layout without a record length",
       list,
       {"to-delimited", "--format", "BAD"},
       2,
       "to-delimited names.txt: " + dir +
           "BAD.FMT line 1: no record length (1 to 32767), \"/\" and ruler"},
      {"layout marking no field",
       list,
       {"to-delimited", "--format", "BLANK"},
       2,
       "to-delimited names.txt: " + dir + "BLANK.FMT cannot be used: marks no field"},
      {"pairs file without pairs",
       list,
       {"literal", "--pairs", "EMPTY"},
       2,
       "literal names.txt: " + dir + "EMPTY.TRL holds no pairs"},
      {"a comma in a replace of whole records",
       list,
       {"replace", "--pairs", "COMMA"},
       2,
       "replace names.txt: " + dir +
           "COMMA.TRR line 1: a comma, which a replace in whole records cannot take"},
      {"field beyond the first record's",
       list,
       {"replace", "--pairs", "PHONES", "--field", "5"},
       2,
       "replace names.txt: --field 5 is beyond the 4 fields of the first record of names.txt"},
      {"mobile field beyond the first record's",
       "a\r\nb\r\n",
       {"combine", "--constant", "1", "--mobile", "2"},
       2,
       "combine names.txt: --mobile 2 is beyond the 1 field of the first record of names.txt"},
      {"filter text of no choice",
       list,
       {"filter", "--settings", "ODD"},
       2,
       "filter names.txt: " + dir +
           "ODD.FLR line 1: \"Strip Everything\" is no choice of the quotes filter"},
      {"invalid telephone format",
       list,
       {"phone", "--settings", "BAD", "--field", "2"},
       2,
       "phone names.txt: " + dir + "BAD.FLP line 1: no format that the format dialog could draw"},
      {"no output style",
       list,
       {"phone", "--settings", "NOSTYLE", "--field", "2"},
       2,
       "phone names.txt: " + dir +
           "NOSTYLE.FLP line 2: no output style (\"Hard Format\" or \"Soft Format\")"},
      {"unfit field name",
       list,
       {"divide", "--settings", "NONAME", "--field", "1"},
       2,
       "divide names.txt: " + dir +
           "NONAME.DIV line 1: no field name (one without blanks, commas and double quotes)"},
      {"no direction",
       list,
       {"divide", "--settings", "NOWAY", "--field", "1"},
       2,
       "divide names.txt: " + dir +
           "NOWAY.DIV line 2: no search direction (\"Rt to Left\" or \"Left to Rt\")"},
      {"literal value longer than a field of the form",
       list,
       {"literal", "--pairs", "LONG"},
       2,
       "literal names.txt: " + dir + "LONG.TRL line 3: 19 bytes; a field holds 17 bytes"},
      {"string longer than a field of the form, counted in bytes",
       list,
       {"replace", "--pairs", "NORDIC"},
       2,
       "replace names.txt: " + dir + "NORDIC.TRR line 1: 36 bytes; a field holds 17 bytes"},
      {"byte value above 255",
       list,
       {"literal", "--pairs", "BIG"},
       2,
       "literal names.txt: " + dir + "BIG.TRL line 2: 300 is no byte value (0 to 255)"},
      {"a 14th pair past the form's 13",
       list,
       {"replace", "--pairs", "MANY"},
       2,
       "replace names.txt: " + dir +
           "MANY.TRR line 27: one line too many: the file holds 26 "
           "values"},
      {"ruler marking past the record length",
       list,
       {"to-delimited", "--format", "PAST"},
       2,
       "to-delimited names.txt: " + dir +
           "PAST.FMT line 1: the ruler marks columns past the record length 4"},
      {"width above 999",
       "a\r\nb\r\n",
       {"to-fixed", "--format", "WIDE"},
       2,
       "to-fixed names.txt: " + dir +
           "WIDE.FMT line 1: field 1 is 1200 wide; a width is 999 at "
           "most"},
      {"missing exception file",
       list,
       {"divide", "--settings", "NOSUF", "--field", "1"},
       2,
       "divide names.txt: " + dir + "NOSUF.DIV line 3: the suffix file " + dir +
           "NOPE.SUF cannot be read"},
  };
  // The settings files are written once, ahead of the loop. That is enough because a failing run
  // must leave the directory untouched, which the last check of each pass confirms.
  WriteFiles(batch.dir(), SettingsFiles());
  WriteFiles(batch.dir(),
             {{"ODD.FLR", SettingsBytes({"Strip Everything"})},
              {"BAD.FLP", SettingsBytes({"no markers", "Hard Format"})},
              {"NOSTYLE.FLP", SettingsBytes({"*DISABLED*", "Medium"})},
              {"NONAME.DIV", SettingsBytes({"two words", "Rt to Left"})},
              {"NOWAY.DIV", SettingsBytes({"Last", "Up", "*DISABLED*", "*DISABLED*"})},
              {"NOSUF.DIV", SettingsBytes({"Last", "Rt to Left", "NOPE", "*DISABLED*"})}});
  // BLANK.FMT has a record length and a ruler of 20 blanks, so it is read without complaint and
  // refused only because no column is marked. EMPTY.TRL has its 26 lines, but with nothing in
  // them.
  WriteFiles(batch.dir(), {{"BAD.FMT", SettingsBytes({"no layout"})},
                           {"BLANK.FMT", SettingsBytes({" 20/" + std::string(20, ' ')})},
                           {"EMPTY.TRL", PairsBytes({})},
                           {"COMMA.TRR", PairsBytes({"a,b", "c"})}});
  std::vector<std::string> many(28, "x");
  // Each file breaks one limit by a little or in one place: "100,101,102,103,104" is 19 bytes
  // where 17 fit, 300 is above the highest byte value, HUGE.TRR is one byte over the largest size
  // read, and the ruler of PAST.FMT has five columns for a record length of 4.
  WriteFiles(batch.dir(),
             {{"LONG.TRL", PairsBytes({"44", "9", "100,101,102,103,104", "1"})},
              {"BIG.TRL", PairsBytes({"44", "300"})},
              {"NORDIC.TRR", PairsBytes({[] {
                                           // 18 letters of 2 bytes make the 36 bytes of the
                                           // message. The limit of 17 is in bytes, so 9 such
                                           // letters would already be too many.
                                           std::string a;
                                           for (int i = 0; i < 18; ++i)
                                             a += "\xC3\x85";  // Å, 2 bytes
                                           return a;
                                         }(),
                                         "A"})},
              {"MANY.TRR", SettingsBytes(many)},
              {"HUGE.TRR", std::string(size_t(kSettingsFileMaxBytes) + 1, '"')},
              {"PAST.FMT", SettingsBytes({" 4/\x10\x11  \x12"})},
              {"WIDE.FMT", SettingsBytes({LayoutValue(1200, RulerOfWidths(std::vector{1200}))})}});
  // FilesOf lists a directory under its name with a fixed text instead of bytes, so this entry
  // takes part in the comparison without being read.
  std::filesystem::create_directory(batch / "DIR.TRL");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list of the case before must go first, or the case of the missing list would find it.
    std::filesystem::remove(batch / "names.txt");
    if (!c.list.empty()) TempDir::Write(batch / "names.txt", c.list);
    // Taken after the list is in place and before the run, so a work file, backup or changed list
    // left by the run shows up as a difference.
    const Files before = FilesOf(batch.dir());
    const BatchResult result = Batch(batch, c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.output, "tabrook-run: " + c.line + "\n");
    // Compared inside EXPECT_TRUE, so a failure does not print the lists, some of them about 100
    // KB long.
    EXPECT_TRUE(FilesOf(batch.dir()) == before);
  }
}

// The blank that starts " St" is part of the search string and must survive reading the file. With
// it, only the "St" at the end of "Stanley Rd St" is replaced; without it, "Stanley" would change
// too.
TEST_F(BatchRunTest, PairsAreTakenWholeAsAScriptOrTheScreensWriteThem) {
  // Gives an entry in the form's own shape: typed blanks become \xF9 and the rest is filled with
  // plain blanks up to 17 bytes. " St" is thus \xF9, "St" and 14 blanks, and only the last 14 are
  // filling to be dropped.
  const auto form = [](std::string text) {  // as the form saves an entry
    for (char& c : text)
      if (c == ' ') c = '\xF9';
    text.resize(17, ' ');
    return text;
  };
  // The same pair twice, first as a script would write it, then in the form's shape; both must
  // give the same list.
  const std::vector<std::vector<std::string>> files = {
      {" St", " Street"},
      {form(" St"), form(" Street")},
  };
  for (const std::vector<std::string>& pairs : files) {
    SCOPED_TRACE(pairs[1]);
    TempDir::Write(batch / "names.txt", "Name,Road\r\nAnn,Stanley Rd St\r\nBo,10 St\r\n");
    TempDir::Write(batch / "ROADS.TRF", PairsBytes(pairs));
    const BatchResult result = Batch(batch, {"replace", "--pairs", "ROADS", "--field", "2"});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(TempDir::Read(batch / "names.txt"),
              "Name,Road\r\nAnn,Stanley Rd Street\r\nBo,10 Street\r\n");
  }
}

// Runs each command on a whole list and then on pieces of it, and expects the joined results to
// equal the whole one. This holds only with --fields: without it the first record of a piece tells
// the number of fields, and a piece that starts with a surplus field would be taken as a list of
// five.
TEST_F(BatchRunTest, WithTheFieldCountGivenAListRunsPieceByPieceAsWhole) {
  // The sample's records without their header, every 97th with a field
  // too many, so that verify has bad records to move.
  const std::string sample = SampleList();
  std::string list;
  int n = 0;
  for (size_t at = sample.find('\n') + 1; at < sample.size(); ++n) {
    const size_t end = sample.find('\n', at) + 1;
    std::string record = sample.substr(at, end - at);
    // Inserted ahead of the CR-LF, the last 2 bytes of the record. The bad records are numbers 5,
    // 102, 199 and so on up to 1751, 19 in all.
    if (n % 97 == 5) record.insert(record.size() - 2, ",surplus");
    list += record;
    at = end;
  }
  // Pieces cut at record ends: one of a single record, one that starts
  // with a bad record, the rest.
  std::vector<std::string> pieces;
  size_t from = 0;
  // The pieces take record 0, records 1 to 4, and records 5 to 604; what is left becomes the
  // fourth. Record 5 is the first bad one, so the third piece starts with it.
  for (int records : {1, 4, 600}) {
    size_t to = from;
    for (int i = 0; i < records; ++i) to = list.find('\n', to) + 1;
    pieces.push_back(list.substr(from, to - from));
    from = to;
  }
  pieces.push_back(list.substr(from));
  // ",surplus" is 8 bytes and the CR one more, so in a bad first record it starts 9 bytes before
  // the line feed. If the sizes of the pieces or the choice of bad records change, this stops the
  // test before it loses its point.
  ASSERT_EQ(pieces[2].find(",surplus"), pieces[2].find('\n') - 9);  // starts with a bad one

  WriteFiles(batch.dir(), SettingsFiles());
  const std::vector<std::vector<std::string>> commands = {
      {"verify"},
      {"filter", "--settings", "CLEAN.FLR"},
      {"filter", "--settings", "NAME.FLF", "--field", "1"},
      {"replace", "--pairs", "NAMES.TRR"},
      {"replace", "--pairs", "PHONES.TRF", "--field", "2"},
      {"phone", "--settings", "US", "--field", "2"},
      {"combine", "--constant", "1", "--mobile", "3"},
      {"divide", "--settings", "NAMES", "--field", "1"},
      {"to-fixed", "--format", "WEEKLY"},
  };
  for (std::vector<std::string> args : commands) {
    args.insert(args.end(), {"--fields", "4"});
    SCOPED_TRACE(args[0] + " " + args[1]);
    // Bad records left by an earlier command would otherwise be read as part of this one's.
    std::filesystem::remove(batch / "names.bad");
    TempDir::Write(batch / "names.txt", list);
    ASSERT_EQ(Batch(batch, args).status, 0);
    const std::string whole = TempDir::Read(batch / "names.txt");
    const std::string whole_bad =
        std::filesystem::exists(batch / "names.bad") ? TempDir::Read(batch / "names.bad") : "";
    // Removed once for all the pieces, not between them: each run adds its bad records to the
    // file, and after the last piece it must equal the file of the whole run.
    std::filesystem::remove(batch / "names.bad");
    std::string joined;
    for (const std::string& piece : pieces) {
      TempDir::Write(batch / "names.txt", piece);
      ASSERT_EQ(Batch(batch, args).status, 0);
      joined += TempDir::Read(batch / "names.txt");
    }
    EXPECT_TRUE(joined == whole);
    if (args[0] == "verify") {
      // One line for each of the 19 records with a surplus field, so that two empty files cannot
      // pass as equal below.
      EXPECT_EQ(std::count(whole_bad.begin(), whole_bad.end(), '\n'), 19);
      EXPECT_TRUE(TempDir::Read(batch / "names.bad") == whole_bad);
    }
  }
}

// Pins the whole object, the order of its keys included. The two records are 10 bytes with their
// CR-LF, and 25 are written, so the new header takes 15.
TEST_F(BatchRunTest, TheReportOfARunIsOneJsonObject) {
  TempDir::Write(batch / "names.txt", "a,b\r\nc,d\r\n");
  BatchResult result = Batch(batch, {"header", "create", "--summary", "json"});
  EXPECT_EQ(result.output, "");  // the object takes the place of the summary line
  EXPECT_EQ(BatchReportJson(result.report),
            "{\"list\":\"" + batch.dir() +
                "names.txt\",\"operation\":\"header create\",\"outcome\":\"done\",\"status\":0,"
                "\"message\":\"\",\"counters\":{\"Records Read\":3},\"bytes_read\":10,"
                "\"bytes_written\":25,\"notes\":[],\"notices\":[],\"widths\":[],"
                "\"line_ends\":\"CR-LF\",\"line_ends_written\":\"CR-LF\",\"text_form\":\"bytes\"}");
  TempDir::Write(batch / "ODD.FLR", SettingsBytes({"Strip \"All\"\tof it"}));
  result = Batch(batch, {"filter", "--settings", "ODD", "--summary", "json"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.report.outcome, "unusable");
  EXPECT_NE(BatchReportJson(result.report)
                .find("ODD.FLR line 1: \\\"Strip \\\"All\\\"\\u0009of it\\\" is no choice"),
            std::string::npos)
      << BatchReportJson(result.report);
}

// Line ends are named twice, as found and as written, since --line-ends can make them differ. The
// CR inside "c\r,d" is not followed by a line feed and does not make the LF list a CR-LF one.
// Bytes beyond ASCII count as UTF-8 only when the locale is UTF-8 too.
TEST_F(BatchRunTest, TheReportNamesTheLineEndsAndTheTextFormTheListWasReadAndWrittenWith) {
  const std::string utf8 = "Z\xC3\xBCrich,b\nc,d\n";
  const struct {
    const char* what;
    std::string list;
    std::vector<std::string> args;
    bool utf8_locale;
    const char* keys;  // the report's last keys
  } cases[] = {
      {"a CR-LF list",
       "a,b\r\nc,d\r\n",
       {"verify"},
       true,
       R"("line_ends":"CR-LF","line_ends_written":"CR-LF","text_form":"bytes")"},
      {"a LF list",
       "a,b\nc\r,d\n",
       {"verify"},
       true,
       R"("line_ends":"LF","line_ends_written":"LF","text_form":"bytes")"},
      {"a LF list written as CR-LF",
       "a,b\nc,d\n",
       {"verify", "--line-ends", "crlf"},
       true,
       R"("line_ends":"LF","line_ends_written":"CR-LF","text_form":"bytes")"},
      {"a UTF-8 list",
       utf8,
       {"verify"},
       true,
       R"("line_ends":"LF","line_ends_written":"LF","text_form":"UTF-8")"},
      {"UTF-8 bytes in a locale that is not UTF-8",
       utf8,
       {"verify"},
       false,
       R"("line_ends":"LF","line_ends_written":"LF","text_form":"bytes")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir::Write(batch / "names.txt", c.list);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--summary", "json"});
    SetLocaleIsUtf8(c.utf8_locale);
    const BatchResult result = Batch(batch, args);
    SetLocaleIsUtf8(false);
    EXPECT_EQ(result.status, 0) << result.output;
    const std::string json = BatchReportJson(result.report);
    // The three keys must end the object, directly after the empty widths, so the comparison is
    // made from the end and the path of the directory does not matter.
    const std::string tail = ",\"widths\":[]," + std::string(c.keys) + "}";
    // If the text were shorter than the tail, the subtraction below would wrap round and substr
    // would throw.
    ASSERT_GE(json.size(), tail.size());
    EXPECT_EQ(json.substr(json.size() - tail.size()), tail) << json;
    // The list is written as the report says.
    const bool crlf = TempDir::Read(batch / "names.txt").find("\r\n") != std::string::npos;
    EXPECT_EQ(crlf, result.report.line_ends_written == "CR-LF");
  }
  // A list that is not there was never read: nothing to name.
  std::filesystem::remove(batch / "names.txt");
  // The keys stay in the object with null for a value, so a reader can count on finding them after
  // a failed run as well.
  const BatchResult missing = Batch(batch, {"verify", "--summary", "json"});
  EXPECT_EQ(missing.status, 1);
  const std::string json = BatchReportJson(missing.report);
  EXPECT_NE(json.find(R"(,"line_ends":null,"line_ends_written":null,"text_form":null})"),
            std::string::npos)
      << json;
}

// In these cases one replacement character stands for each byte that fits no valid sequence: two
// for \xC0\xAF, three for the surrogate, two for a character cut short. The quote after \xE2\x82
// is not swallowed by the unfinished character; it is kept and escaped, so the string still ends
// where it should.
TEST(BatchReportJsonTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    std::string text, json;
  } cases[] = {
      {"\xC3\x85ngstr\xC3\xB6m \xF0\x9F\x98\x80", "\"\xC3\x85ngstr\xC3\xB6m \xF0\x9F\x98\x80\""},
      {"bad\xFFname", "\"bad" + fffd + "name\""},
      {"\xC0\xAF", "\"" + fffd + fffd + "\""},             // an overlong "/"
      {"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\""},  // a surrogate
      {"end \xE2\x82", "\"end " + fffd + fffd + "\""},     // a character cut short
      {"\xE2\x82\"", "\"" + fffd + fffd + "\\\"\""},       // ... by a quote
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;

  BatchReport report;
  report.list = "bad\xFFname.csv";
  report.message = "Cannot open bad\xFFname.csv";
  const std::string json = BatchReportJson(report);
  // Replacing a byte loses it, so a list name that is not valid UTF-8 is followed by its bytes in
  // hex: 626164 is "bad", ff the odd byte, and the rest "name.csv". With a valid name the key is
  // left out, as the last check shows.
  EXPECT_EQ(json.substr(0, json.find(",\"operation\"")),
            "{\"list\":\"bad" + fffd + "name.csv\",\"list_hex\":\"626164ff6e616d652e637376\"");
  EXPECT_NE(json.find("\"message\":\"Cannot open bad" + fffd + "name.csv\""), std::string::npos);
  EXPECT_TRUE(ValidUtf8(json));
  report.list = "\xC3\x85.txt";
  EXPECT_EQ(BatchReportJson(report).find("list_hex"), std::string::npos);
}

TEST_F(BatchRunTest, ARunThatCannotWriteFailsWithTheFileAndLeavesTheList) {
  std::filesystem::create_directory(batch / "names.$$$");  // the work file's name is taken
  // With a file in it the directory cannot be cleared away by a plain remove, so the name stays
  // taken and the run has to fail.
  TempDir::Write(batch / "names.$$$/inside", "x");
  const BatchResult result = Batch(batch, {"header", "create"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(Lines(result.output), 1);
  EXPECT_NE(result.output.find("names.$$$"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("names.txt is as it was\n"), std::string::npos) << result.output;
  EXPECT_EQ(TempDir::Read(batch / "names.txt"), SampleList());
}

// Once for each signal, the run is stopped midway and must give 128 plus the signal as its status,
// 130 for SIGINT, with one line of output. The directory must hold names.txt alone: neither the
// work file nor the backup that was asked for may stay behind.
TEST_F(BatchRunTest, AnInterruptStopsTheRunLikeEsc) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    // Clears the signal of the pass before; otherwise the run would stop at its first look and the
    // count would not get to 100.
    NoteInterrupt(0);
    int looks = 0;
    const BatchResult result = Batch(batch, {"header", "create", "--backup"}, [&] {
      if (++looks == 100) NoteInterrupt(signal);  // during the run, records already written
      return InterruptSignal() != 0;
    });
    EXPECT_EQ(result.status, 128 + signal);
    // Shows that the run was stopped by the signal noted at the hundredth look and not by
    // something earlier.
    EXPECT_GE(looks, 100);
    EXPECT_EQ(result.output,
              "tabrook-run: header create names.txt: interrupted; names.txt is "
              "as it was\n");
    EXPECT_TRUE(FilesOf(batch.dir()) == (Files{{"names.txt", SampleList()}}));
  }
}

// Runs each command twice on the same files, first with --dry-run and then for real. The first
// must change nothing, and both must give the same counters and the same summary apart from the
// words that say whether anything was written. The last record has a single field, so the commands
// also meet one that is too short.
TEST_F(BatchRunTest, ADryRunWritesNothingAndCountsWhatTheRunCounts) {
  TempDir::Write(batch / "names.txt", SampleList() + "one field\r\n");
  const std::vector<std::vector<std::string>> commands = {
      {"verify"},
      {"verify", "--erase-bad"},
      {"header", "create"},
      {"header", "delete"},
      {"header", "cut", "40", "--save-header"},
      {"to-fixed", "--format", "WEEKLY"},
      {"to-fixed", "--autosize", "--no-crlf"},
      {"to-delimited", "--format", "FIXED"},
      {"literal", "--pairs", "TABS"},
      {"replace", "--pairs", "NAMES"},
      {"replace", "--pairs", "PHONES", "--field", "2"},
      {"filter", "--settings", "CLEAN"},
      {"filter", "--settings", "NAME", "--field", "1"},
      {"phone", "--settings", "US", "--field", "2"},
      {"combine", "--constant", "2", "--mobile", "1", "--delimiter", ""},
      {"divide", "--settings", "NAMES", "--field", "1"},
  };
  WriteFiles(batch.dir(), SettingsFiles());
  for (std::vector<std::string> args : commands) {
    std::string trace;
    for (const std::string& a : args) trace += a + " ";
    SCOPED_TRACE(trace);
    TempDir::Write(batch / "names.txt", SampleList() + "one field\r\n");
    // The backup and the saved header of the command before are removed, so that what this command
    // creates shows up as a change.
    std::filesystem::remove(batch / "names.bku");
    std::filesystem::remove(batch / "names.hdr");
    // A file of bad records from earlier is already there, so a dry run that added to it would be
    // noticed.
    TempDir::Write(batch / "names.bad", "10,old\r\n");
    const Files before = FilesOf(batch.dir());
    args.push_back("--backup");
    std::vector<std::string> dry = args;
    // Both runs take the same arguments, --backup included, except for this one; any difference in
    // the counters is then due to the dry run.
    dry.push_back("--dry-run");
    const BatchResult trial = Batch(batch, dry);
    EXPECT_EQ(trial.status, 0) << trial.output;
    EXPECT_TRUE(FilesOf(batch.dir()) == before);
    EXPECT_NE(trial.output.find("dry run, nothing written"), std::string::npos);

    const BatchResult real = Batch(batch, args);
    EXPECT_EQ(real.status, 0) << real.output;
    // This check does not depend on the command changing the list: the backup alone makes the
    // directory differ.
    EXPECT_TRUE(FilesOf(batch.dir()) != before);
    EXPECT_EQ(trial.names, real.names);
    EXPECT_EQ(trial.counters, real.counters);
    // The same numbers in the same words, bytes written included.
    std::string told = trial.output;
    // The lengths given to replace are those of the phrases, 24 and 17 characters. Once they are
    // changed, the text of the dry run should read like that of the real one.
    told.replace(told.find("dry run, nothing written"), 24, "done");
    told.replace(told.find(" would be written"), 17, " written");
    // The line feed is dropped and only the start of the real summary compared, because the real
    // one goes on to name the backup.
    told.erase(told.size() - 1);
    EXPECT_EQ(real.output.substr(0, told.size()), told);
  }
}

// A counter has no name of its own; it is found from the label that ends just before it. "Records
// Read :" starts in column 15 and is 14 long, so the counter in column 29 belongs to it, and
// "Records Changed :" ends ahead of column 55 in the same way. The colon and the blank before it
// are left off.
TEST(BatchPresenterTest, CounterNamesAreTheLabelsTheScreensShow) {
  ProgressWindow two;
  two.labels = {{10, 15, "Records Read :         Records Changed :         "}};
  two.counters = {{10, 29}, {10, 55}};
  EXPECT_EQ(CounterNames(two), (std::vector<std::string>{"Records Read", "Records Changed"}));
  ProgressWindow three;
  three.labels = {{10, 5, "Records Input:          Records Output:          Invalid Records:"}};
  three.counters = {{10, 19}, {10, 44}, {10, 70}};
  EXPECT_EQ(CounterNames(three),
            (std::vector<std::string>{"Records Input", "Records Output", "Invalid Records"}));
  // Windows of real plans, so that a label moved away from its counter there is noticed here.
  EXPECT_EQ(CounterNames(HeaderRecordPlan(HeaderChange::kCreate, 3).window),
            std::vector<std::string>{"Records Read"});
  EXPECT_EQ(CounterNames(SplitHeaderPlan(10).window), std::vector<std::string>{"Bytes Processed"});
  // A counter without a label gets its number, starting at 1, and not an empty name.
  ProgressWindow unlabelled;
  unlabelled.counters = {{3, 3}};
  EXPECT_EQ(CounterNames(unlabelled), std::vector<std::string>{"Counter 1"});
}

// The bar has 30 places: 50 of 200 bytes is 25%, or 7.5 places, of which 7 are filled. An empty
// list has 0 of 0 bytes and shows as 100% instead of dividing by zero. With 20 columns the line is
// cut to 19 characters, which leaves the last column free.
TEST(BatchPresenterTest, TheBarFitsItsLine) {
  EXPECT_EQ(ProgressBarLine("names.txt", 50, 200, "Records Read 10", 80),
            "names.txt [#######.......................]  25%  Records Read 10");
  EXPECT_EQ(ProgressBarLine("n", 0, 0, "", 80), "n [##############################] 100%");
  EXPECT_EQ(ProgressBarLine("names.txt", 1, 2, "Records Read 10", 20).size(), 19u);
}

// The bar is drawn with a carriage return and no line feed, so it stays on its line and has to be
// wiped before other text. For 70 columns that takes a return, 69 blanks and another return;
// without it the end of the bar would stand behind a shorter message.
TEST(BatchPresenterTest, ATerminalGetsABarThatGoesBeforeTheNextLine) {
  std::string out;
  BatchView view;
  view.list = "names.txt";
  view.terminal = true;
  view.columns = 70;
  BatchPresenter presenter(
      view, [&out](std::string_view t) { out += t; }, [] { return false; });
  const ProgressWindow window = HeaderRecordPlan(HeaderChange::kCreate, 3).window;
  presenter.Begin(window);
  const std::vector<int64_t> counters = {7};
  RunProgress progress;
  progress.counters = counters;
  progress.bytes_read = 30;
  progress.list_bytes = 120;
  presenter.Progress(window, progress);
  EXPECT_EQ(out, "\rnames.txt [#######.......................]  25%  Records Read 7");
  // Emptied so that the next check sees only what comes after the bar: the wiping and the line
  // itself.
  out.clear();
  presenter.Settled();
  presenter.Line("next");
  EXPECT_EQ(out, "\r" + std::string(69, ' ') + "\rnext\n");
  EXPECT_EQ(presenter.counters(), counters);
}

// A stream that is no terminal gets whole lines, and only when another tenth of the list has been
// read. Of the five reports, 5% is below the first tenth and 15% lies in the same tenth as 12%, so
// neither is written; 39% passes two tenths at once and still gives one line.
TEST(BatchPresenterTest, APlainStreamHearsOfEveryTenthOnceTheRunLasts) {
  std::string out;
  BatchView view;
  view.list = "names.txt";
  // No waiting time, so the first report may already write a line and the test does not depend on
  // the clock.
  view.quiet_start = std::chrono::milliseconds(0);
  BatchPresenter presenter(
      view, [&out](std::string_view t) { out += t; }, [] { return false; });
  const ProgressWindow window = HeaderRecordPlan(HeaderChange::kCreate, 3).window;
  presenter.Begin(window);
  std::vector<int64_t> counters = {0};
  RunProgress progress;
  progress.list_bytes = 1000;
  for (int64_t done : {50, 120, 150, 390, 1000}) {
    counters[0] = done / 10;
    progress.counters = counters;
    progress.bytes_read = done;
    presenter.Progress(window, progress);
  }
  EXPECT_EQ(out,
            "names.txt: 12% read, Records Read 12\n"
            "names.txt: 39% read, Records Read 39\n"
            "names.txt: 100% read, Records Read 100\n");
  out.clear();
  // The same view but quiet, given the last report of the loop, which made the other presenter
  // write its 100% line.
  BatchView quiet = view;
  quiet.quiet = true;
  BatchPresenter silent(
      quiet, [&out](std::string_view t) { out += t; }, [] { return false; });
  silent.Begin(window);
  silent.Progress(window, progress);
  EXPECT_EQ(out, "");
  EXPECT_EQ(silent.counters(), counters);  // kept for the summary all the same
}

}  // namespace
}  // namespace tabrook
