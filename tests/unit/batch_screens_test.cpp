// Every operation of tabrook-run against the same operation through the
// scripted screens, on the same list with the same settings files: the
// directories must come out byte for byte the same (the list, its backup,
// the bad-records and header files).

#include <functional>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "convert/fixed_record.h"
#include "convert/layout_value.h"
#include "convert/to_delimited_screen.h"
#include "convert/to_fixed_screen.h"
#include "convert/translate_screen.h"
#include "fields/combine_operation.h"
#include "fields/divide_operation.h"
#include "filters/filter_screen.h"
#include "filters/phone_format.h"
#include "filters/phone_screen.h"
#include "lists/header_record.h"
#include "settings/settings_file.h"
#include "verify/verify_run.h"

namespace tabrook {
namespace {

// Pressed only in the --autosize cases, where it stands in the place that F5 and the choice of a
// layout file have in the others.
const std::string kF3 = ExtendedKey(key::kF3);

// A list of fixed records of 30 bytes: name, phone, zip.
std::string FixedSample(bool crlf) {
  // Record 0 is "Day, Bo 0" padded to 12, "555-0" padded to 24, and "98000" padded to 30. The
  // columns therefore start at 0, 12 and 24, which the 12, 12, 6 layout of the Conversions test
  // relies on.
  std::string list;
  for (int i = 0; i < 3000; ++i) {
    // Every fourth name holds a comma, so the delimited result has values that need quotes even
    // without --always-quote.
    std::string record = (i % 4 ? "Lee " : "Day, Bo ") + std::to_string(i);
    // resize would cut as well as pad. The longest name, "Day, Bo 2996", is exactly 12 characters,
    // so nothing is lost; a count of 10,000 records or more would start cutting digits.
    record.resize(12, ' ');
    record += "555-" + std::to_string(i % 10000);
    record.resize(24, ' ');
    record += std::to_string(98000 + i % 1000);
    record.resize(30, ' ');
    // Without CR-LF the records run together and only the length of 30 tells them apart: 3,000
    // records make 90,000 bytes.
    list += record + (crlf ? "\r\n" : "");
  }
  return list;
}

// One operation described twice: args for the batch run, keys and screen for the interactive one.
// The two descriptions must ask for the same thing, or the directories differ for a reason that
// lies in the case itself. Cases are filled in by position, so one that needs save_header must
// also give offer_backup.
struct SameRun {
  const char* name;
  std::string list;
  // Written into both directories, so neither side starts with a file the other lacks.
  Files others;  // settings files and others of the directory before the run
  // The operation and its options; the cases leave out the name of the list.
  std::vector<std::string> args;
  // Must answer each prompt in order, down to the last Enter, because Check also fails on keys
  // left over.
  std::function<void(SnapshotConsole&)> keys;  // the user's keys in the screens
  std::function<void()> screen;                // the screen the keys drive
  // Goes together with --backup in args and an "s" among the keys, which answers the extra
  // question on the backup.
  bool offer_backup = false;                   // /K for the screens
  bool save_header = false;                    // /D for the screens
};

class BatchScreensTest : public BatchTest {
 protected:
  // Runs the case through the screens in one directory, then through the batch command in the
  // other, and compares all files of both. The checks are EXPECT, not ASSERT, so a mismatch still
  // reaches the clean-up at the end and later cases start from empty directories.
  void Check(const SameRun& run) {
    SCOPED_TRACE(run.name);
    WriteFiles(screens.dir(), run.others);
    WriteFiles(batch.dir(), run.others);
    TempDir::Write(screens / "names.txt", run.list);
    TempDir::Write(batch / "names.txt", run.list);
    // Taken after the list and the settings files are written, so a difference from it can only
    // come from the run.
    const Files before = FilesOf(batch.dir());

    UseForScreens(screens);
    OfferBackup = run.offer_backup;
    SaveHeaderPortion = run.save_header;
    SetConsole(&keys);
    // The whole script is queued before the screen starts, since the call of the screen returns
    // only when the operation is over.
    run.keys(keys);
    run.screen();
    // A key left over means the screen asked fewer questions than the script answers, even if the
    // files happen to agree.
    EXPECT_EQ(keys.KeysLeft(), 0u);
    // These are globals. Reset here, they cannot lend the batch run a backup or a header file that
    // its own arguments did not ask for, nor carry over into the next case.
    OfferBackup = SaveHeaderPortion = false;

    const BatchResult result = Batch(batch, run.args);
    EXPECT_EQ(result.status, 0) << result.output;
    const Files after = FilesOf(batch.dir());
    // Without this, an operation that did nothing on either side would pass as equal.
    EXPECT_TRUE(after != before);  // the run did change something
    EXPECT_TRUE(after == FilesOf(screens.dir()));
    // Names the file that differs. It walks the screens' directory only, so a file that exists
    // just on the batch side is caught by the comparison of the whole maps above.
    for (const auto& [name, bytes] : FilesOf(screens.dir()))
      EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name;
    // One test runs several cases in the same two directories. A names.bad or names.bku left from
    // one case would change the prompts or the result of the next.
    std::filesystem::remove_all(screens.dir());
    std::filesystem::remove_all(batch.dir());
    std::filesystem::create_directories(screens.dir());
    std::filesystem::create_directories(batch.dir());
  }
};

TEST_F(BatchScreensTest, HeaderRecordsAndIrregularHeaders) {
  const std::string list = SampleList();
  // The old backup and the old header file are there to be replaced. The header file has 33 bytes
  // against the 17 cut off, so a side that overwrote it without shortening it would leave a tail
  // and differ.
  const std::vector<SameRun> runs = {
      {"header create",
       list,
       {},
       {"header", "create"},
       [](SnapshotConsole& k) { k.Type("c").Press(kEnter); },
       [] { AnalyseHeader(); }},
      {"header create, backup over an old one",
       list,
       {{"names.bku", "old backup\r\n"}},
       {"header", "create", "--backup"},
       [](SnapshotConsole& k) { k.Type("c").Type("s").Press(kEnter); },
       [] { AnalyseHeader(); },
       true},
      {"header delete",
       list,
       {},
       {"header", "delete"},
       [](SnapshotConsole& k) { k.Type("d").Press(kEnter); },
       [] { AnalyseHeader(); }},
      {"header cut, saved over an older header file",
       "IRREGULAR HEADER " + list,
       {{"names.hdr", "an older and longer header file\r\n"}},
       {"header", "cut", "17", "--save-header"},
       [](SnapshotConsole& k) {
         // "IRREGULAR HEADER " is 17 characters with its last blank, so 17 steps put the split
         // just before the sample list, where "cut 17" puts it.
         for (int i = 0; i < 17; ++i) k.Press(kRight);
         k.Press(kEnter).Press(kEnter);  // split, then FINISHED
       },
       [] { DefineHeader(); },
       false,
       true},
  };
  for (const SameRun& run : runs) Check(run);
}

TEST_F(BatchScreensTest, Verify) {
  // Between two stretches of the sample stand a record of one field, one with a quote that is
  // never closed and one of five fields. The second stretch starts 20 bytes in, so it does not
  // open with the whole first record.
  const std::string list = SampleList() + "only one field\r\n\"unbalanced,x,y,z\r\na,b,c,d,e\r\n" +
                           SampleList().substr(20);
  // With this file present the screens ask one question more: the first Enter accepts appending to
  // it, "o" erases it. The case without it therefore needs one key fewer.
  const Files old_bad = {{"names.bad", "10,an older bad record\r\n"}};
  const std::vector<SameRun> runs = {
      {"verify, no bad-records file yet",
       list,
       {},
       {"verify"},
       [](SnapshotConsole& k) { k.Press(kEnter); },
       [] { VerifyList(); }},
      {"verify, appended to the old one",
       list,
       old_bad,
       {"verify"},
       [](SnapshotConsole& k) { k.Press(kEnter).Press(kEnter); },
       [] { VerifyList(); }},
      {"verify, the old one erased, with a backup",
       list,
       old_bad,
       {"verify", "--erase-bad", "--backup"},
       [](SnapshotConsole& k) { k.Type("o").Type("s").Press(kEnter); },
       [] { VerifyList(); },
       true},
  };
  for (const SameRun& run : runs) Check(run);
}

TEST_F(BatchScreensTest, Conversions) {
  const std::string list = SampleList();
  const std::vector<int> widths = {14, 16, 5, 12};
  const Files layout = {
      {"WEEKLY.FMT", SettingsBytes({LayoutValue(RecordLength(widths), RulerOfWidths(widths))})}};
  // The file is FIXED.fmt while the cases ask for FIXED and FIXED.FMT, so the name must be found
  // without its extension and whatever the case of its letters. The widths add up to the record
  // length, 12 + 12 + 6 = 30.
  const Files fixed_layout = {
      {"FIXED.fmt", SettingsBytes({LayoutValue(30, RulerOfWidths(std::vector<int>{12, 12, 6}))})}};
  // The length 28 is two less than the 30 bytes of each record, which brings up both the help on
  // the other length and the message on cut records.
  const Files short_layout = {
      {"FIXED.FMT", SettingsBytes({LayoutValue(28, RulerOfWidths(std::vector<int>{12, 10}))})}};
  const std::vector<SameRun> runs = {
      {"to fixed by a layout file",
       list,
       layout,
       {"to-fixed", "--format", "WEEKLY.FMT"},
       [](SnapshotConsole& k) {
         // The first Enter keeps the CR-LF choice, F5 and Enter load the layout, F10 and Enter
         // run. The directory holds a single layout file, so no arrow key is needed after F5.
         k.Press(kEnter).Press(kF5).Press(kEnter).Press(kF10).Press(kEnter);
       },
       [] { ConvertDelimited(); }},
      {"to fixed without CR-LF, the layout named without extension",
       list,
       layout,
       {"to-fixed", "--no-crlf", "--format", "WEEKLY"},
       [](SnapshotConsole& k) {
         // The Down before the first Enter is the counterpart of --no-crlf.
         k.Press(kDown).Press(kEnter).Press(kF5).Press(kEnter).Press(kF10).Press(kEnter);
       },
       [] { ConvertDelimited(); }},
      {"to fixed by AutoSize",
       list,
       {},
       {"to-fixed", "--autosize"},
       [](SnapshotConsole& k) {
         k.Press(kEnter).Press(kF3).Press(kEnter).Press(kF10).Press(kEnter);
       },
       [] { ConvertDelimited(); }},
      {"to fixed by AutoSize over the header too, with a backup",
       list,
       {},
       {"to-fixed", "--autosize", "--include-header", "--backup"},
       [](SnapshotConsole& k) {
         // The Down after F3 chooses to size over the header too; the plain AutoSize case presses
         // Enter there instead. The "s" follows F10, where the backup question comes up.
         k.Press(kEnter).Press(kF3).Press(kDown).Press(kEnter).Press(kF10).Type("s").Press(kEnter);
       },
       [] { ConvertDelimited(); },
       true},
      {"to fixed by AutoSize, a field too wide for three digits cut to 999",
       "Name,Note\r\nAnn," + std::string(1200, 'x') + "\r\nBo,short\r\n",
       {},
       {"to-fixed", "--autosize"},
       [](SnapshotConsole& k) {
         k.Press(kEnter).Press(kF3).Press(kEnter);
         k.Press(kEnter);  // the message on the width of field 2
         k.Press(kF10).Press(kEnter);
         k.Press(kEnter);  // the count of values cut to 999
         // The header is not measured in this case, so field 1 is only as wide as "Ann", 3
         // characters, and its own name no longer fits.
         k.Press(kEnter);  // the header name "Name" cut to "Nam"
       },
       [] { ConvertDelimited(); }},
      {"to delimited, records with CR-LF",
       FixedSample(true),
       fixed_layout,
       {"to-delimited", "--format", "FIXED"},
       [](SnapshotConsole& k) {
         k.Press(kEnter).Press(kF5).Press(kEnter).Press(kEnter).Press(kF10).Press(kEnter);
       },
       [] { ConvertFixed(); }},
      {"to delimited, every field quoted, a layout of another length",
       FixedSample(true),
       short_layout,
       {"to-delimited", "--always-quote", "--format", "FIXED.fmt"},
       [](SnapshotConsole& k) {
         k.Press(kEnter).Press(kF5).Press(kEnter);
         k.Press(kEsc);  // the help on the other record length
         // Down selects quoting of every field, as --always-quote does; the case before takes the
         // first choice with a plain Enter.
         k.Press(kDown).Press(kEnter).Press(kF10).Press(kEnter);
         k.Press(kEnter);  // the message on the records cut to the layout's length
       },
       [] { ConvertFixed(); }},
      {"to delimited, records without CR-LF",
       FixedSample(false),
       fixed_layout,
       {"to-delimited", "--format", "FIXED.FMT"},
       [](SnapshotConsole& k) {
         // There is no CR-LF to show where a record ends, so the length of 30 has to come from the
         // layout, and F5 is pressed one step earlier than in the cases with CR-LF.
         k.Press(kF5).Press(kEnter);  // the record size prompt takes the layout file
         k.Press(kEnter).Press(kF10).Press(kEnter);
       },
       [] { ConvertFixed(); }},
  };
  for (const SameRun& run : runs) Check(run);
}

TEST_F(BatchScreensTest, TranslationsAndReplacements) {
  const std::string list = SampleList();
  // Pairs alternate between what is sought and what replaces it. In "Ann,Stanley Rd St" the sought
  // " St" occurs once, at the end; a side that dropped its leading blank would also hit the start
  // of "Stanley".
  const std::vector<SameRun> runs = {
      {"literal translation",
       list,
       {{"TABS.TRL", PairsBytes({"44", "9", "13,10", "10", "32,83,116", ""})}},
       {"literal", "--pairs", "TABS.TRL"},
       [](SnapshotConsole& k) { k.Press(kF5).Press(kEnter).Press(kF10).Press(kEnter); },
       [] { TranslateScreen(TranslateMode::kLiterally); }},
      {"replace in every field",
       list,
       {{"NAMES.TRR",
         PairsBytes({"Lee", "LEE", "^Ann", "A.", "Jr.$", "Junior", "\xF9St.", "Saint"})}},
       {"replace", "--pairs", "NAMES.TRR"},
       [](SnapshotConsole& k) { k.Press(kF5).Press(kEnter).Press(kF10).Press(kEnter); },
       [] { TranslateScreen(TranslateMode::kRecords); }},
      {"replace with blanks as a script writes them",
       "Name,Road\r\nAnn,Stanley Rd St\r\n",
       {{"ROADS.TRR", PairsBytes({" St", " Street"})}},
       {"replace", "--pairs", "ROADS"},
       [](SnapshotConsole& k) { k.Press(kF5).Press(kEnter).Press(kF10).Press(kEnter); },
       [] { TranslateScreen(TranslateMode::kRecords); }},
      {"replace in one field, with a backup",
       list,
       {{"PHONES.TRF", PairsBytes({"(206) ", "206-", "555", "556", ".", "-"})}},
       {"replace", "--pairs", "PHONES.TRF", "--field", "2", "--backup"},
       [](SnapshotConsole& k) {
         // The picker opens on field 1, so one Down matches --field 2.
         k.Press(kDown).Press(kEnter);  // field 2 in the picker
         k.Press(kF5).Press(kEnter).Press(kF10).Type("s").Press(kEnter);
       },
       [] { TranslateScreen(TranslateMode::kFields); },
       true},
  };
  for (const SameRun& run : runs) Check(run);
}

TEST_F(BatchScreensTest, FiltersAndTelephoneNumbers) {
  const std::string list = SampleList();
  // Shared by the hard and the soft case, whose settings then differ only in their second value.
  const std::string phone_format =
      std::string("(") + kAreaMarker + ") " + kPrefixMarker + "-" + kSuffixMarker;
  // NAME.flf holds four values where CLEAN.FLR holds five, so both sides must treat the absent
  // fifth alike. It is also asked for as plain NAME, with its extension in small letters on disk.
  const std::vector<SameRun> runs = {
      {"filters on every field",
       list,
       {{"CLEAN.FLR",
         SettingsBytes({"Commas & Quotes", "Both", "Strip Periods", "*DISABLED*", "*DISABLED*"})}},
       {"filter", "--settings", "CLEAN.FLR"},
       [](SnapshotConsole& k) { k.Press(kF5).Press(kEnter).Press(kF10).Press(kEnter); },
       [] { EditFilterSettings(1, ".FLR"); }},
      {"filters on one field, from a file of four values",
       list,
       {{"NAME.flf", SettingsBytes({"Quotes Only", "All", "*DISABLED*", "Strip Hyphens"})}},
       {"filter", "--settings", "NAME", "--field", "1"},
       [](SnapshotConsole& k) {
         k.Press(kEnter);  // field 1 in the picker
         k.Press(kF5).Press(kEnter).Press(kF10).Press(kEnter);
       },
       [] { EditFilterSettings(2, ".FLF"); }},
      {"telephone numbers, hard format",
       list,
       {{"US.FLP", SettingsBytes({phone_format, "Hard Format"})}},
       {"phone", "--settings", "US.FLP", "--field", "2"},
       [](SnapshotConsole& k) {
         k.Press(kDown).Press(kEnter);  // field 2 in the picker
         k.Press(kF5).Press(kEnter).Press(kF10).Press(kEnter);
       },
       [] { PhoneOperation(); }},
      {"telephone numbers, soft format, with a backup",
       list,
       {{"US.FLP", SettingsBytes({phone_format, "Soft Format"})}},
       {"phone", "--settings", "US", "--field", "2", "--backup"},
       [](SnapshotConsole& k) {
         k.Press(kDown).Press(kEnter);
         k.Press(kF5).Press(kEnter).Press(kF10).Type("s").Press(kEnter);
       },
       [] { PhoneOperation(); },
       true},
  };
  for (const SameRun& run : runs) Check(run);
}

TEST_F(BatchScreensTest, CombineAndDivide) {
  const std::string list = SampleList();
  // The third setting, JR, names the word list kept in JR.SUF, so the case needs both files in the
  // directory.
  const Files divide = {
      {"NAMES.DIV", SettingsBytes({"Last", "Rt to Left", "JR", "*DISABLED*"})},
      {"JR.SUF", "Jr.\r\nSr.\r\n"},
  };
  const std::vector<SameRun> runs = {
      {"combine with a blank",
       list,
       {},
       {"combine", "--constant", "1", "--mobile", "4"},
       [](SnapshotConsole& k) {
         k.Press("1").Press(kEnter);
         // Three Downs from field 1 reach field 4, the --mobile of the arguments. Item 3, the
         // delimiter, is left untouched, as the arguments give none.
         k.Press("2").Press(kDown).Press(kDown).Press(kDown).Press(kEnter);
         k.Press(kF10).Press(kEnter);
       },
       [] { CombineOperation(); }},
      {"combine with a delimiter of its own",
       list,
       {},
       {"combine", "--constant", "3", "--mobile", "2", "--delimiter", " - "},
       [](SnapshotConsole& k) {
         // Each list of fields starts at field 1: two Downs give --constant 3, and one Down on the
         // next line gives --mobile 2.
         k.Press("1").Press(kDown).Press(kDown).Press(kEnter);
         k.Press("2").Press(kDown).Press(kEnter);
         k.Press("3").Type(" - ").Press(kEnter);
         k.Press(kF10).Press(kEnter);
       },
       [] { CombineOperation(); }},
      {"divide with a suffix list",
       list,
       divide,
       {"divide", "--settings", "NAMES", "--field", "1"},
       [](SnapshotConsole& k) {
         k.Press(kEnter);  // field 1 in the picker
         k.Press(kF5).Press(kEnter).Press(kF10).Press(kEnter);
       },
       [] { DivideOperation(); }},
      {"divide with a word list whose name is longer than 8 characters",
       list,
       {{"LONG.DIV", SettingsBytes({"Last", "Rt to Left", "generations", "*DISABLED*"})},
        {"generations.suf", "Jr.\r\n"}},
       {"divide", "--settings", "LONG", "--field", "1"},
       [](SnapshotConsole& k) {
         k.Press(kEnter);
         k.Press(kF5).Press(kEnter).Press(kF10).Press(kEnter);
       },
       [] { DivideOperation(); }},
      {"divide left to right, with a backup",
       list,
       {{"FIRST.DIV", SettingsBytes({"First", "Left to Rt", "*DISABLED*", "*DISABLED*"})}},
       {"divide", "--settings", "FIRST.DIV", "--field", "1", "--backup"},
       [](SnapshotConsole& k) {
         k.Press(kEnter);
         k.Press(kF5).Press(kEnter).Press(kF10).Type("s").Press(kEnter);
       },
       [] { DivideOperation(); },
       true},
  };
  for (const SameRun& run : runs) Check(run);
}

}  // namespace
}  // namespace tabrook
