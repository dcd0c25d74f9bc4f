/*
 * Pins down the help file format byte by byte, then the conversion of topic sources. HelpFileOf
 * builds files through the real encoder, while HandMade sets the index end, positions and text
 * directly, so the reader also meets files the encoder would not write. FindHelpTopic, and in
 * places DecodeHelpFile, reads them back for comparison with exact lines. The last test leaves the
 * format and checks TopicSourceLines, which turns UTF-8 text into code page 437 lines.
 */
#include "tools/help_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_file_bytes.h"
#include "tools/help_source.h"

namespace tabrook {
namespace {

using Lines = std::vector<std::string>;

// A help file written by hand: the header with the given index end, the
// entries, then the text.
std::string HandMade(int index_end, const std::vector<std::pair<std::string, int>>& entries,
                     const std::string& text) {
  // Numbers are stored low byte first. The index end keeps just 16 bits, so -2 becomes FE FF; a
  // position takes four bytes after the 26-byte key.
  std::string file(40, '\0');
  file[24] = char(index_end & 0xFF);
  file[25] = char(index_end >> 8 & 0xFF);
  for (const auto& [tag, position] : entries) {
    file += HelpKey(tag);
    for (int i = 0; i < 4; ++i) file += char(position >> (8 * i) & 0xFF);
  }
  return file + text;
}

TEST(HelpFileTest, LayoutOfHeaderIndexAndTopics) {
  const std::string file = HelpFileOf({{"MAIN", {"One", "", "Three"}}, {"QUIT", {}}});
  // MAIN's 17 bytes are 5 + 2 + 7 for its lines with CR LF, plus 3 for the closing 254 line. QUIT
  // has no lines, so its 3 bytes are that closing line alone.
  ASSERT_EQ(file.size(), 40u + 60u + 17u + 3u);
  EXPECT_EQ(uint8_t(file[24]) | uint8_t(file[25]) << 8, 100);  // 40 + 30 * 2
  EXPECT_EQ(file.substr(40, 26), "MAIN" + std::string(22, ' '));
  // The explicit length 4 is needed because the literal holds zero bytes, where a string built
  // from the pointer alone would end.
  EXPECT_EQ(file.substr(66, 4), std::string("\x65\0\0\0", 4));  // 101: the byte after the index
  EXPECT_EQ(file.substr(70, 26), "QUIT" + std::string(22, ' '));
  EXPECT_EQ(file.substr(96, 4), std::string("\x76\0\0\0", 4));  // 101 + 17
  EXPECT_EQ(file.substr(100), "One\r\n\r\nThree\r\n\xFE\r\n\xFE\r\n");
}

TEST(HelpFileTest, RoundTripKeepsEveryTopicAndEveryByte) {
  std::vector<HelpTopic> topics = {
      {"MAIN", {"The main menu.", "", std::string("Box \xC4\xC4\xB3 and \x82", 12)}},
      {"CR-LF_DELIMITER", Lines(55, std::string(67, 'x'))},
      {"EMPTY", {}},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {"Longest tag."}},
  };
  const std::string file = HelpFileOf(topics);
  const std::vector<HelpTopic> back = DecodeHelpFile(file);
  ASSERT_EQ(back.size(), topics.size());
  for (size_t i = 0; i < topics.size(); ++i) {
    EXPECT_EQ(back[i].tag, topics[i].tag);
    EXPECT_EQ(back[i].lines, topics[i].lines) << topics[i].tag;
    Lines found;
    ASSERT_TRUE(FindHelpTopic(file, topics[i].tag, found)) << topics[i].tag;
    EXPECT_EQ(found, topics[i].lines);
  }
}

TEST(HelpFileTest, LookupIsExactAndCutsTheTagTo26) {
  const std::string file =
      HelpFileOf({{"MAIN", {"main"}}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {"cut"}}});
  // The preset value shows that a failed lookup leaves the caller's lines alone.
  Lines lines = {"untouched"};
  EXPECT_FALSE(FindHelpTopic(file, "main", lines));
  EXPECT_FALSE(FindHelpTopic(file, "MAI", lines));
  EXPECT_FALSE(FindHelpTopic(file, "MAINX", lines));
  EXPECT_EQ(lines, Lines{"untouched"});
  EXPECT_TRUE(FindHelpTopic(file, "MAIN   ", lines));  // trailing blanks pad to the same key
  EXPECT_EQ(lines, Lines{"main"});
  EXPECT_TRUE(FindHelpTopic(file, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", lines));
  EXPECT_EQ(lines, Lines{"cut"});
}

TEST(HelpFileTest, IndexIsReadUpToItsEndAndAtLeastOnce) {
  const std::string text = "first\r\n\xFE\r\nsecond\r\n\xFE\r\n";
  // Positions count from 1, so text after 40 + 60 bytes starts at 101. The first topic takes 7 + 3
  // bytes, which puts the second at 111.
  const int first = 40 + 60 + 1, second = first + 10;
  Lines lines;
  // The end says one entry: the second is never looked at.
  const std::string one = HandMade(70, {{"A", first}, {"B", second}}, text);
  EXPECT_TRUE(FindHelpTopic(one, "A", lines));
  EXPECT_FALSE(FindHelpTopic(one, "B", lines));
  // An end below the first entry, even negative, still reads that entry.
  for (int end : {0, 40, -2}) {
    // Read as unsigned, -2 would be 65534 and take in B too, so the missing B shows that the field
    // is signed.
    const std::string file = HandMade(end, {{"A", first}, {"B", second}}, text);
    EXPECT_TRUE(FindHelpTopic(file, "A", lines)) << end;
    EXPECT_EQ(lines, Lines{"first"});
    EXPECT_FALSE(FindHelpTopic(file, "B", lines)) << end;
  }
  const std::string two = HandMade(100, {{"A", first}, {"B", second}}, text);
  EXPECT_TRUE(FindHelpTopic(two, "B", lines));
  EXPECT_EQ(lines, Lines{"second"});
  // Files too short for a header or for an entry hold no topic.
  EXPECT_FALSE(FindHelpTopic(two.substr(0, 39), "A", lines));
  // 69 is one byte short of the header and one entry, 40 + 30, whatever the index end says.
  EXPECT_FALSE(FindHelpTopic(two.substr(0, 69), "A", lines));
  EXPECT_TRUE(DecodeHelpFile(two.substr(0, 69)).empty());
}

TEST(HelpFileTest, TopicLinesFollowTheRecordRules) {
  struct Case {
    const char* what;
    std::string text;
    Lines lines;
  };
  // The Ctrl-Z text is split into two literals because a "c" right after \x1A would be read as
  // another hex digit. In the 254 case the byte ends the topic at the start of a line even with
  // text behind it.
  const std::vector<Case> cases = {
      {"NUL dropped", std::string("a\0b\r\n\xFE\r\n", 8), {"ab"}},
      {"lone LF kept, and a CR right after it", "a\nb\r\nc\n\rd\r\n\xFE", {"a\nb", "c\n\rd"}},
      {"CR without LF ends a line", "a\rb\r\n\xFE\r\n", {"a", "b"}},
      {"Ctrl-Z ends the file",
       "a\r\nb\x1A"
       "c\r\n\xFE\r\n",
       {"a", "b"}},
      {"no closing line: the topic ends with the file", "a\r\nb", {"a", "b"}},
      {"254 only counts in front", "x\xFE\r\n\xFE rest\r\nnot shown\r\n", {"x\xFE"}},
      {"lines cut to 67", std::string(70, 'w') + "\r\n\xFE", {std::string(67, 'w')}},
  };
  for (const Case& c : cases) {
    Lines lines;
    ASSERT_TRUE(FindHelpTopic(HandMade(70, {{"T", 71}}, c.text), "T", lines)) << c.what;
    EXPECT_EQ(lines, c.lines) << c.what;
  }
  // No more than 55 lines are kept; a position outside the file gives none.
  std::string many;
  for (int i = 0; i < 60; ++i) many += "l\r\n";
  Lines lines;
  ASSERT_TRUE(FindHelpTopic(HandMade(70, {{"T", 71}}, many), "T", lines));
  EXPECT_EQ(lines.size(), 55u);
  // Position 0 lies before the first byte, as positions start at 1. The lookup still succeeds,
  // because the tag is in the index; just the lines are empty.
  for (int position : {0, -5, 5000}) {
    ASSERT_TRUE(FindHelpTopic(HandMade(70, {{"T", position}}, "a\r\n"), "T", lines));
    EXPECT_TRUE(lines.empty()) << position;
  }
}

TEST(HelpFileTest, EncoderRefusesWhatTheFormatCannotHold) {
  const std::vector<std::pair<const char*, HelpTopic>> bad = {
      {"empty tag", {"", {}}},
      {"tag over 26", {std::string(27, 'T'), {}}},
      {"56 lines", {"T", Lines(56, "x")}},
      {"line of 68", {"T", {std::string(68, 'x')}}},
      {"254 in front", {"T", {"\xFE"}}},
      {"CR inside", {"T", {"a\rb"}}},
      {"LF inside", {"T", {"a\nb"}}},
      {"Ctrl-Z inside", {"T", {"a\x1A"}}},
  };
  std::string file = "untouched";
  for (const auto& [what, topic] : bad) {
    // The same topic must fail both the check, which gives a reason, and the encoder, which must
    // also leave the output string as it was.
    const Status checked = CheckHelpTopic(topic);
    EXPECT_FALSE(checked.ok()) << what;
    EXPECT_NE(checked.why, "") << what;
    EXPECT_FALSE(EncodeHelpFile({topic}, file).ok()) << what;
  }
  // Each of these topics is valid alone; the repeated tag shows up just when the encoder sees the
  // whole list.
  EXPECT_FALSE(EncodeHelpFile({{"SAME", {}}, {"SAME", {}}}, file).ok());
  EXPECT_FALSE(EncodeHelpFile(std::vector<HelpTopic>(1091, {"T", {}}), file).ok());
  EXPECT_EQ(file, "untouched");
}

TEST(HelpSourceTest, Utf8SourceBecomesCodePage437Lines) {
  Lines lines;
  // The byte order mark, trailing blanks and trailing empty lines are dropped, while the empty
  // line in the middle stays. Lines may end in CR LF or LF.
  EXPECT_TRUE(TopicSourceLines("\xEF\xBB\xBF"
                               "Caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x82  \r\n"
                               "\n"
                               "Esc \xE2\x86\x91\xE2\x86\x93\n\n\n",
                               lines)
                  .ok());
  EXPECT_EQ(lines, (Lines{"Caf\x82 \xC4\xB3", "", "Esc \x18\x19"}));

  // Line numbers in the messages count from 1. C3 lacks its second byte, and C0 A0 is a two-byte
  // form of the blank, which UTF-8 forbids.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"ok\n\tindented", "line 2: a tab; use blanks"},
      {"bell \x07", "line 1: the control character 7"},
      {"cut \xC3", "line 1: invalid UTF-8"},
      {"overlong \xC0\xA0", "line 1: invalid UTF-8"},
      {"euro \xE2\x82\xAC", "line 1: U+20AC has no code page 437 character"},
  };
  for (const auto& [text, problem] : bad) {
    const Status st = TopicSourceLines(text, lines);
    EXPECT_FALSE(st.ok()) << text;
    EXPECT_EQ(st.why, problem);
  }
}

}  // namespace
}  // namespace tabrook
