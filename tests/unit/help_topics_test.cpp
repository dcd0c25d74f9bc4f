// The help texts shipped with the program: one topic for every help tag the
// screens use, each fitting the help window, and the built help file holding
// exactly what the topic sources say.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/process.h"
#include "temp_dir.h"
#include "tools/help_file.h"
#include "tools/help_path.h"
#include "tools/help_source.h"

namespace tabrook {
namespace {

// Each tag is also the name of its source, so MAIN needs MAIN.txt, and a new tag needs a new
// source file. List a tag once: the last help file test compares this list's size with the number
// of topics in the built file.
const std::vector<std::string> kTags = {
    "MAIN",
    "QUIT",
    "KEEP_BKU",
    "SWITCH",
    "CHOOSE_FILE",
    "CHOOSE_PATH",
    "MAXIMUM_FILES",
    "HEADER",
    "DEFINE_HEADER",
    "SELECT_FIELD",
    "BAD_STRUCT",
    "CONVERT",
    "CONVERT_DELIMITED",
    "CR-LF_DELIMITER",
    "AUTOSIZE_HEADER",
    "FIELDS_MISCOUNT",
    "CONVERT_FIXED",
    "DELIMITED_QUOTES",
    "CONVERT_RECDIFF",
    "TRANSLATE",
    "TRANSLATE_LITERALLY",
    "TRANSLATE_RECORDS",
    "TRANSLATE_FIELDS",
    "TRAN_NOCOMMA",
    "VERIFY",
    "ERASE_BAD",
    "FILTER",
    "FILTER_RECORDS",
    "FILTER_FIELDS",
    "FILTER_QUOTES",
    "FILTER_SPACES",
    "FILTER_PERIODS",
    "FILTER_HYPHENS",
    "FILTER_HALF",
    "FILTER_PHONE",
    "PHONE_ENABLE",
    "PHONE_FORMAT",
    "ENTER_FMT",
    "COMBINE",
    "DIVIDE",
    "DIVIDE_FIELD",
    "DIVIDE_DIR",
    "SUFFIX_EXCEPTION",
    "PREFIX_EXCEPTION",
    "EDIT_EXCEPTS",
    "CREATE_EXCEPTS",
    "LOAD_FILE",
    "SAVE_ITEMS",
    "OVERWRITE_ITEMS",
    "LOAD_SETTINGS",
    "SAVE_SETTINGS",
    "OVERWRITE_SETTINGS",
    "SHOW_ASCII",
    "FILE_ASCII",
    "VIEW_FILE",
};

// Found from the path this source was compiled under, two levels up from its directory, so the
// tests need the source tree when they run.
const std::filesystem::path kTopicDir =
    std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "help" / "topics";

std::vector<std::string> SourceLines(const std::string& tag) {
  std::vector<std::string> lines;
  const Status st = TopicSourceLines(TempDir::Read((kTopicDir / (tag + ".txt")).string()), lines);
  EXPECT_TRUE(st.ok()) << tag << ": " << st.why;
  return lines;
}

TEST(HelpTopicsTest, EveryTagHasATopicThatFitsTheWindow) {
  for (const std::string& tag : kTags) {
    const std::vector<std::string> lines = SourceLines(tag);
    // Emptiness needs its own check, because a topic without lines is valid for the format and
    // CheckHelpTopic would not object.
    EXPECT_FALSE(lines.empty()) << tag << ": no topic";
    const Status st = CheckHelpTopic({tag, lines});
    EXPECT_TRUE(st.ok()) << tag << ": " << st.why;
  }
}

TEST(HelpTopicsTest, NoTopicWithoutATagAndNoneSpeaksOfAnotherSystem) {
  const std::set<std::string> tags(kTags.begin(), kTags.end());
  // Matches the word DOS, a name ending in .EXE and a drive path such as C:\, in upper or lower
  // case.
  const std::regex other_system(R"(\bDOS\b|\.EXE\b|\b[A-Z]:\\)", std::regex::icase);
  for (const auto& entry : std::filesystem::directory_iterator(kTopicDir)) {
    // The stem alone would let a stray MAIN.bak pass as MAIN, so the extension is checked as well.
    const std::string tag = entry.path().stem().string();
    EXPECT_TRUE(tags.count(tag)) << entry.path() << " belongs to no help tag";
    EXPECT_EQ(entry.path().extension(), ".txt") << entry.path();
  }
  for (const std::string& tag : kTags)
    for (const std::string& line : SourceLines(tag))
      EXPECT_FALSE(std::regex_search(line, other_system)) << tag << ": " << line;
}

// Terminals take some function keys for themselves, so every topic that
// names Fn also gives its Alt + digit form, and none tells to type Esc and a
// digit quickly, which nobody does within the Esc delay.
TEST(HelpTopicsTest, EveryFunctionKeyNamedAlsoGivesItsAltDigitForm) {
  for (const std::string& tag : kTags) {
    // Lines are joined so that a key and its Alt form may stand on different lines of the topic.
    std::string text;
    for (const std::string& line : SourceLines(tag)) text += line + "\n";
    for (int n = 1; n <= 10; ++n) {
      // The word boundaries keep F1 from matching inside F10. The digit is n % 10, so F10 asks for
      // Alt-0.
      if (!std::regex_search(text, std::regex("\\bF" + std::to_string(n) + "\\b"))) continue;
      EXPECT_NE(text.find("Alt-" + std::to_string(n % 10)), std::string::npos)
          << tag << " names F" << n << " without Alt-" << n % 10;
    }
    EXPECT_FALSE(std::regex_search(text, std::regex("Esc [0-9]|Esc followed"))) << tag;
  }
}

TEST(HelpTopicsTest, BuiltHelpFileHoldsExactlyTheTopicSources) {
  const std::string file = TempDir::Read(ExecutableDirectory() + "TABROK.HLP");
  ASSERT_FALSE(file.empty()) << "TABROK.HLP is not beside " << ExecutableDirectory();
  // With distinct tags, an equal count and a successful lookup of each tag below together rule out
  // extra topics in the file.
  EXPECT_EQ(DecodeHelpFile(file).size(), kTags.size());
  for (const std::string& tag : kTags) {
    std::vector<std::string> lines;
    EXPECT_TRUE(FindHelpTopic(file, tag, lines)) << tag;
    // After a topic source is edited, this fails until the help file is built again.
    EXPECT_EQ(lines, SourceLines(tag)) << tag << ": the built file is not up to date";
  }
}

TEST(HelpPathTest, StartDirectoryFirstThenBesideTheProgram) {
  TempDir start;
  // The start directory is still empty here, so the answer falls back to the program's directory.
  EXPECT_EQ(LocateHelpFile(start.dir()), ExecutableDirectory() + "TABROK.HLP");
  // One byte is enough, though it is no valid help file: the choice rests on the file being there,
  // not on its content.
  TempDir::Write(start / "TABROK.HLP", "x");
  EXPECT_EQ(LocateHelpFile(start.dir()), start / "TABROK.HLP");
}

}  // namespace
}  // namespace tabrook
