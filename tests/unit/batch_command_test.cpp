// The command line of tabrook-run: every operation's form parsed into its
// command, and every kind of wrong argument told in one line.

#include "batch/batch_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabrook {
namespace {

using Op = BatchOperation;

// Lets a test write the arguments as a braced list. The program's own name is not among them: the
// first word is the operation.
BatchParse Parse(const std::vector<std::string>& args) {
  return ParseBatchArguments(args);
}

// In the table, an empty settings name and field 0 mean that the option was not given. The
// extension is not what was typed but what the operation expects, and for replace and filter it
// depends on the field: filter gives .FLR for the whole record and .FLF with --field.
TEST(BatchCommandTest, EveryOperationParsesItsOwnForm) {
  struct Case {
    std::vector<std::string> args;
    Op operation;
    std::string settings;
    int field;
    std::string extension;
  };
  // The settings name must come back as typed: "w" gains no extension and "/etc/n.div" keeps its
  // small letters. The forms also vary on purpose, with --field 2 and --field=3, and with options
  // before and after the list.
  const std::vector<Case> cases = {
      {{"verify", "names.txt"}, Op::kVerify, "", 0, ""},
      {{"header", "create", "names.txt"}, Op::kHeaderCreate, "", 0, ""},
      {{"header", "delete", "names.txt"}, Op::kHeaderDelete, "", 0, ""},
      {{"header", "cut", "37", "names.txt"}, Op::kHeaderCut, "", 0, ""},
      {{"to-fixed", "--format", "W.FMT", "names.txt"}, Op::kToFixed, "W.FMT", 0, ".FMT"},
      {{"to-fixed", "--autosize", "names.txt"}, Op::kToFixed, "", 0, ""},
      {{"to-delimited", "--format=w", "fixed.txt"}, Op::kToDelimited, "w", 0, ".FMT"},
      {{"literal", "--pairs", "tabs.trl", "names.txt"}, Op::kLiteral, "tabs.trl", 0, ".TRL"},
      {{"replace", "--pairs", "S.TRR", "names.txt"}, Op::kReplace, "S.TRR", 0, ".TRR"},
      {{"replace", "--pairs", "S.TRF", "--field", "2", "names.txt"},
       Op::kReplace,
       "S.TRF",
       2,
       ".TRF"},
      {{"filter", "--settings", "C.FLR", "names.txt"}, Op::kFilter, "C.FLR", 0, ".FLR"},
      {{"filter", "names.txt", "--settings", "C", "--field=3"}, Op::kFilter, "C", 3, ".FLF"},
      {{"phone", "--settings", "US.FLP", "--field", "3", "names.txt"},
       Op::kPhone,
       "US.FLP",
       3,
       ".FLP"},
      {{"combine", "--constant", "1", "--mobile", "2", "names.txt"}, Op::kCombine, "", 0, ""},
      {{"divide", "--settings", "/etc/n.div", "--field", "1", "names.txt"},
       Op::kDivide,
       "/etc/n.div",
       1,
       ".DIV"},
  };
  for (const Case& c : cases) {
    // Every row has at least two words, so args[1] exists; a shorter row added to the table would
    // read past its end.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const BatchParse parse = Parse(c.args);
    // Nothing in the command is looked at unless the request is to run it. A failure here prints
    // the parser's message and ends the whole test, not just this row.
    ASSERT_EQ(parse.request, BatchRequest::kRun) << parse.error;
    EXPECT_EQ(parse.command.operation, c.operation);
    // The to-delimited row is the one that names another list.
    EXPECT_EQ(parse.command.list, c.operation == Op::kToDelimited ? "fixed.txt" : "names.txt");
    EXPECT_EQ(parse.command.settings, c.settings);
    EXPECT_EQ(parse.command.field, c.field);
    EXPECT_EQ(SettingsExtensionOf(parse.command), c.extension);
  }
}

TEST(BatchCommandTest, OptionsTakeTheirValues) {
  // The same variable takes each parse in turn and is replaced as a whole, so no flag of one
  // command line can linger in the next.
  BatchParse p =
      Parse({"header", "cut", "128", "export.txt", "--save-header", "--backup", "--quiet"});
  ASSERT_EQ(p.request, BatchRequest::kRun) << p.error;
  EXPECT_EQ(p.command.cut_bytes, 128);
  EXPECT_TRUE(p.command.save_header && p.command.backup && p.command.quiet);
  // An option not given stays off, even when three others are on.
  EXPECT_FALSE(p.command.dry_run);

  p = Parse({"to-fixed", "--autosize", "--include-header", "--no-crlf", "--dry-run", "n.txt"});
  ASSERT_EQ(p.request, BatchRequest::kRun) << p.error;
  EXPECT_TRUE(p.command.autosize && p.command.include_header && p.command.no_crlf);
  EXPECT_TRUE(p.command.dry_run);

  // An empty delimiter is a value like any other and must be kept apart from a missing one, which
  // gives the single blank checked last.
  p = Parse({"combine", "--constant=4", "--mobile", "1", "--delimiter", "", "n.txt"});
  ASSERT_EQ(p.request, BatchRequest::kRun) << p.error;
  EXPECT_EQ(p.command.constant, 4);
  EXPECT_EQ(p.command.mobile, 1);
  EXPECT_EQ(p.command.delimiter, "");
  EXPECT_EQ(Parse({"combine", "--constant", "1", "--mobile", "2", "n.txt"}).command.delimiter, " ");

  // Lists may stand between options. The parser has to know which options take a value, or the 3
  // and the 6 would end up among the lists.
  p = Parse({"filter", "--settings", "C", "a.txt", "b.txt", "--jobs", "3", "--summary=json",
             "--fields", "6", "c.txt"});
  ASSERT_EQ(p.request, BatchRequest::kRun) << p.error;
  EXPECT_EQ(p.command.lists, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  // With several lists, the single-list member holds the first of them.
  EXPECT_EQ(p.command.list, "a.txt");
  EXPECT_EQ(p.command.jobs, 3);
  EXPECT_EQ(p.command.summary, SummaryForm::kJson);
  EXPECT_EQ(p.command.fields, 6);
  // A lone "-" is a list and not an option, and it comes with --bad because verify has no other
  // place for its bad records then.
  p = Parse({"verify", "-", "--bad", "x.bad"});
  ASSERT_EQ(p.request, BatchRequest::kRun) << p.error;
  EXPECT_EQ(p.command.list, "-");
  EXPECT_EQ(p.command.bad, "x.bad");

  // After "--" everything is a list, even a name that starts with dashes or holds a blank.
  p = Parse({"verify", "--erase-bad", "--", "--odd name.txt"});
  ASSERT_EQ(p.request, BatchRequest::kRun) << p.error;
  EXPECT_TRUE(p.command.erase_bad);
  EXPECT_EQ(p.command.list, "--odd name.txt");
}

TEST(BatchCommandTest, HelpAndVersionWinOverAnythingElse) {
  EXPECT_EQ(Parse({"--help"}).request, BatchRequest::kHelp);
  // The unknown option stands before the -h and would be an error by itself, so help has to win
  // over a mistake already passed.
  EXPECT_EQ(Parse({"verify", "--bogus", "-h"}).request, BatchRequest::kHelp);
  EXPECT_EQ(Parse({"--version"}).request, BatchRequest::kVersion);
  // Behind "--" the word is a list name, so this one runs.
  EXPECT_EQ(Parse({"verify", "--", "--help"}).request, BatchRequest::kRun);
}

// The messages are compared word for word, so a change of wording in the parser has to be made
// here too.
TEST(BatchCommandTest, WrongArgumentsAreToldInOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Limits are tried just outside: 0 for jobs, fields and BYTES, 32768 for a field, eleven
  // characters for a delimiter that may have ten. An extension is checked when there is one:
  // "us.fmt" is refused for phone, while "us" passes and the missing --field is told instead. "-5"
  // after header cut is read as the number, not as an option.
  const std::vector<Case> cases = {
      {{}, "no operation given"},
      {{"--backup", "verify", "n.txt"}, "the operation comes first, before --backup"},
      {{"sort", "n.txt"}, "unknown operation \"sort\""},
      {{"header", "n.txt"}, "header needs create, delete or cut"},
      {{"verify"}, "verify needs a list"},
      {{"verify", "a.txt", "-"}, "the list - (standard input and output) stands alone"},
      {{"verify", "-"}, "verify - needs --bad FILE for its bad records"},
      {{"verify", "--bad", "b.bad", "n.txt"},
       "--bad goes with the list - (a list file has its own .BAD)"},
      {{"header", "delete", "--backup", "-"}, "--backup needs a list file, not -"},
      {{"header", "cut", "9", "--save-header", "-"}, "--save-header needs a list file, not -"},
      {{"verify", "--jobs", "0", "n.txt"}, "--jobs must be a number from 1 to 256, not \"0\""},
      {{"verify", "--summary", "xml", "n.txt"}, "--summary takes text or json, not \"xml\""},
      {{"verify", "--fields", "0", "n.txt"},
       "--fields must be a field number from 1 to 32767, not \"0\""},
      {{"header", "create", "--fields", "2", "n.txt"},
       "--fields is not an option of header create"},
      {{"verify", "--bogus", "n.txt"}, "unknown option --bogus"},
      {{"verify", "--field", "2", "n.txt"}, "--field is not an option of verify"},
      {{"verify", "--backup", "--backup", "n.txt"}, "--backup is given twice"},
      {{"verify", "--backup=yes", "n.txt"}, "--backup takes no value"},
      {{"header", "cut", "n.txt"}, "header cut needs BYTES and a list"},
      {{"header", "cut", "0", "n.txt"}, "BYTES must be a whole number above 0, not \"0\""},
      {{"header", "cut", "-5", "n.txt"}, "BYTES must be a whole number above 0, not \"-5\""},
      {{"to-fixed", "n.txt"}, "to-fixed needs --format NAME.FMT or --autosize"},
      {{"to-fixed", "--format", "a", "--autosize", "n.txt"},
       "to-fixed takes --format or --autosize, not both"},
      {{"to-fixed", "--format", "a", "--include-header", "n.txt"},
       "--include-header goes with --autosize"},
      {{"to-fixed", "n.txt", "--format"}, "--format needs a value"},
      {{"to-fixed", "--format=", "n.txt"}, "--format needs a file name"},
      {{"to-delimited", "n.txt"}, "to-delimited needs --format NAME.FMT"},
      {{"literal", "n.txt"}, "literal needs --pairs NAME.TRL"},
      {{"replace", "--field", "2", "n.txt"}, "replace needs --pairs NAME.TRF"},
      {{"replace", "--pairs", "s.trr", "--field", "2", "n.txt"},
       "replace --field takes a .TRF file, not s.trr"},
      {{"replace", "--pairs", "s.TRF", "n.txt"},
       "replace without --field takes a .TRR file, not s.TRF"},
      {{"filter", "--settings", "c.flf", "n.txt"},
       "filter without --field takes a .FLR file, not c.flf"},
      {{"phone", "--settings", "us", "n.txt"}, "phone needs --field N"},
      {{"phone", "--settings", "us.fmt", "--field", "1", "n.txt"},
       "phone takes a .FLP file, not us.fmt"},
      {{"divide", "--field", "1", "n.txt"}, "divide needs --settings NAME.DIV"},
      {{"divide", "--settings", "d", "--field", "x", "n.txt"},
       "--field must be a field number from 1 to 32767, not \"x\""},
      {{"divide", "--settings", "d", "--field", "32768", "n.txt"},
       "--field must be a field number from 1 to 32767, not \"32768\""},
      {{"combine", "--constant", "1", "n.txt"}, "combine needs --constant N and --mobile M"},
      {{"combine", "--constant", "2", "--mobile", "2", "n.txt"},
       "the constant and the mobile field must be two fields"},
      {{"combine", "--constant", "1", "--mobile", "2", "--delimiter", ", ", "n.txt"},
       "--delimiter may hold no comma and no double quote"},
      {{"combine", "--constant", "1", "--mobile", "2", "--delimiter", "12345678901", "n.txt"},
       "--delimiter holds at most 10 characters"},
      {{"combine", "--constant", "1", "--mobile", "2", "--delimiter", "\t", "n.txt"},
       "--delimiter may hold blanks, letters, digits and signs only"},
  };
  for (const Case& c : cases) {
    std::string trace;
    // Shows the whole command line with a failure, as many rows begin with the same words. The row
    // without arguments gives an empty trace.
    for (const std::string& a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    const BatchParse parse = Parse(c.args);
    // These do not stop the test, so one run shows all rows that fail.
    EXPECT_EQ(parse.request, BatchRequest::kUsageError);
    EXPECT_EQ(parse.error, c.error);
  }
}

TEST(BatchCommandTest, HelpListsEveryOperationWithAnExample) {
  const std::string help = BatchHelpText();
  // Goes through the program's own table, so an operation added there is tested here without a
  // change, and its help and example must be right from the start.
  for (const BatchOperationEntry& entry : BatchOperations()) {
    SCOPED_TRACE(entry.words);
    // The blanks before and the line end after make sure that the synopsis ends its line and is
    // not just the beginning of a longer text.
    EXPECT_NE(help.find(std::string("  ") + entry.synopsis + "\n"), std::string::npos);
    EXPECT_NE(help.find(std::string("Example: ") + entry.example + "\n"), std::string::npos);
    // The example parses as the operation it stands for.
    std::vector<std::string> words;
    std::string word;
    // Drops the first twelve characters, "tabrook-run ", by length, and splits the rest at each
    // blank. Quotes are not understood and two blanks would give an empty word, so an example has
    // to do without both.
    for (char c : std::string(entry.example).substr(std::string("tabrook-run ").size())) {
      if (c == ' ') {
        words.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    // No blank follows the last word, so the loop has not stored it yet.
    words.push_back(word);
    const BatchParse parse = ParseBatchArguments(words);
    ASSERT_EQ(parse.request, BatchRequest::kRun) << parse.error;
    EXPECT_EQ(parse.command.operation, entry.operation);
  }
  // The blank after the name keeps a longer option from passing for a shorter one: "--help " is
  // not found in "--helper".
  for (const char* option : {"--backup", "--dry-run", "--quiet", "--jobs", "--summary", "--fields",
                             "--help", "--version"})
    EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos) << option;
  // Measures each line in bytes without its line end. Text after the last line end is not
  // measured.
  size_t longest = 0, start = 0;
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    longest = std::max(longest, end - start);
  EXPECT_LE(longest, 80u);
}

}  // namespace
}  // namespace tabrook
