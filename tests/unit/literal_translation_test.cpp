/*
 * Checks how typed byte values are parsed and how a list's bytes are translated, from single calls
 * up to whole runs on a file. The table tests put the same content through the translator in
 * blocks and through the preview, which takes the whole text in one call. The run tests write a
 * list file, queue the keys, start the run, then read back the file and the recorded screens; the
 * keys must be queued first because the run reads them while it works.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "convert/literal_bytes.h"
#include "convert/literal_run.h"
#include "globals/globals.h"
#include "scratch_list.h"
#include "screen/menu_table.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"

namespace tabrook {
namespace {

TEST(ParseByteValues, CleansTheTextAndGivesTheBytes) {
  struct Case {
    std::string typed, bytes, cleaned;
  };
  // ParseByteValues rewrites its argument, so the cleaned text is a second result. In 65,300,66
  // the 300 is too large for a byte: it gives no byte and is overwritten by three blanks, so the
  // bytes are still AB.
  const std::vector<Case> cases = {
      {"65,66", "AB", "65,66"},
      {"13,,10,", "\r\n", "13,10"},
      {"65,300,66", "AB", "65,   ,66"},
      {"0065", "", "    "},
      {"65,   ,66", "AB", "65,66"},  // the blanks of a refused value go at the next parse
      {"1 3,a10", "\r\n", "13,10"},
      {"13;10", "", "    "},  // only commas separate values
      {",,,", "", ""},
      {",7,", "\x07", "7"},
      {"0,000,255,256", std::string("\0\0\xFF", 3), "0,000,255,   "},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.typed;
    EXPECT_EQ(ParseByteValues(text), c.bytes) << c.typed;
    EXPECT_EQ(text, c.cleaned) << c.typed;
  }
}

// The translation as a run does it: the content in blocks of 2048 bytes,
// each next block starting at the first byte the translator left.
std::string TranslateInBlocks(const std::string& content, const TranslatePairs& pairs) {
  const LiteralTranslator translator(pairs);
  std::string out;
  size_t pos = 0;
  while (pos < content.size()) {
    const std::string_view block = std::string_view(content).substr(pos, 2048);
    // Translate returns how many bytes it took, which may be fewer than it got when a sequence
    // could go on in the next block. A block of exactly 2048 bytes is never marked as the last;
    // what it leaves comes back as a short block that is. A call that took nothing would loop for
    // ever.
    pos += translator.Translate(block, block.size() < 2048, out);
  }
  return out;
}

std::string Previewed(std::string text, const TranslatePairs& pairs) {
  PreviewLiteral(text, pairs);
  return text;
}

TEST(LiteralTranslation, RunAndPreviewOverTheEdgeCases) {
  struct Case {
    const char* what;
    std::string content;
    TranslatePairs pairs;
    std::string run, preview;
  };
  // After 2047 filler bytes the CR is the last byte of the first block and the LF lies beyond it.
  // After 2046, the a and b of abc lie inside and the c outside.
  const std::string x2047(2047, 'x');
  const std::string x2046(2046, 'x');
  // Run and preview differ in one case: with CR-LF and CR both given, the run drops each CR and
  // keeps the LF, while the preview turns each CR-LF into a blank. The swap shows that output is
  // not translated again.
  const std::vector<Case> cases = {
      {"CR-LF to LF", "a\r\nb\r\n", {{"\r\n", "\n"}}, "a\nb\n", "a\nb\n"},
      {"line ends removed", "a\r\nb\r\n\r", {{"\r", ""}, {"\n", ""}}, "ab", "ab"},
      {"A and B swapped", "ABBA-AB", {{"A", "B"}, {"B", "A"}}, "BAAB-BA", "BAAB-BA"},
      {"same first byte", "a\r\nb\r\n", {{"\r\n", " "}, {"\r", ""}}, "a\nb\n", "a b "},
      {"one byte", "A", {{"A", "BC"}}, "BC", "BC"},
      {"past the end", "xab", {{"abc", "!"}}, "xab", "xab"},
      {"no pairs", "a\x1A\r\nb", {}, "a\x1A\r\nb", "a\x1A\r\nb"},
      {"empty", "", {{"a", "b"}}, "", ""},
      {"CR-LF across the boundary",
       x2047 + "\r\nyy\r\n",
       {{"\r\n", "|"}},
       x2047 + "|yy|",
       x2047 + "|yy|"},
      {"three bytes across",
       x2046 + "abc" + x2046 + "abcab",
       {{"abc", "-"}},
       x2046 + "-" + x2046 + "-ab",
       x2046 + "-" + x2046 + "-ab"},
      {"a block of exactly 2048 at the end", x2046 + "ab", {{"ab", "Z"}}, x2046 + "Z", x2046 + "Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateInBlocks(c.content, c.pairs), c.run) << c.what;
    EXPECT_EQ(Previewed(c.content, c.pairs), c.preview) << c.what;
  }
}

TEST(LiteralTranslation, EveryBoundaryPositionOfASequenceIsFound) {
  // A five-byte sequence at every offset around the first two boundaries.
  const TranslatePairs pairs = {{"12345", "#"}};
  for (size_t start = 2040; start <= 2050; ++start) {
    for (size_t second : {size_t(4090), size_t(4093), size_t(4096)}) {
      std::string content(6000, '.');
      content.replace(start, 5, "12345");
      content.replace(second, 5, "12345");
      std::string expected = content;
      // The later sequence is replaced first: five bytes becoming one shifts what follows by four,
      // which would make the other offset wrong.
      expected.replace(second, 5, "#");
      expected.replace(start, 5, "#");
      EXPECT_EQ(TranslateInBlocks(content, pairs), expected) << start << " " << second;
    }
  }
}

// Runs on a list file in a directory of its own.
class LiteralRunTest : public ScreenTest {
 protected:
  LiteralRunTest() {
    LoadMenuTable();
    RunKeyPolling() = {1, 0};
  }
  // The polling setting outlives the fixture, so it is reset here or the next test would inherit
  // it.
  ~LiteralRunTest() override { RunKeyPolling() = {}; }

  std::string List() const { return dir.List(); }
  // The progress window as the FINISHED or ABORTED window covers it.
  std::string Counter() const { return snap.Row(snap.snapshots.size() - 1, 10, 28, 54); }

  ScratchList dir{"data", ".txt"};
  SnapshotConsole snap;
};

TEST_F(LiteralRunTest, ABigFileIsTranslatedAndTheCounterEndsAtItsSize) {
  // A CR-LF across the first block boundary, then more over many others.
  std::string content = std::string(2047, 'x') + "\r\n";
  std::string expected = std::string(2047, 'x') + "\n";
  for (int i = 0; i < 1500; ++i) {
    const std::string record = "r" + std::to_string(i) + std::string(size_t(i % 7), 'z');
    content += record + "\r\n";
    expected += record + "\n";
  }
  // The run must not stop at the 0x1A, and a final CR, though it could begin a CR-LF, must still
  // be written.
  content += "\x1A\r";
  expected += "\x1A\r";
  TempDir::Write(List(), content);
  snap.Press("x");  // closes FINISHED
  EXPECT_EQ(RunLiteralTranslation({{"\r\n", "\n"}}), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), expected);
  // The label takes 17 of the 27 columns and the size, 15936, takes five, so five blanks follow.
  // It is the size read, not the smaller size written.
  EXPECT_EQ(Counter(), "Bytes Converted: " + std::to_string(content.size()) +
                           std::string(27 - 17 - std::to_string(content.size()).size(), ' '));
  EXPECT_NE(snap.Row(snap.snapshots.size() - 1, 9).find("[TRANSLATING]"), std::string::npos);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(LiteralRunTest, AnEmptyListBecomesAnEmptyFileAndOneByteIsTranslated) {
  TempDir::Write(List(), "");
  snap.Press("x");
  EXPECT_EQ(RunLiteralTranslation({{"A", "B"}}), RunOutcome::kFinished);
  EXPECT_TRUE(std::filesystem::exists(List()));
  EXPECT_EQ(TempDir::Read(List()), "");

  TempDir::Write(List(), "A");
  snap.Press("x");
  EXPECT_EQ(RunLiteralTranslation({{"A", "B"}}), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), "B");
  EXPECT_FALSE(std::filesystem::exists(dir / "data.$$$"));
}

TEST_F(LiteralRunTest, EscLeavesTheListAndBackupIsKeptOnSave) {
  const std::string content(5000, 'a');
  TempDir::Write(List(), content);
  snap.PressAfterPolls(1, std::string(1, key::kEsc)).Press("x");
  EXPECT_EQ(RunLiteralTranslation({{"a", "b"}}), RunOutcome::kAborted);
  EXPECT_EQ(TempDir::Read(List()), content);
  EXPECT_FALSE(std::filesystem::exists(dir / "data.$$$"));

  OfferBackup = true;
  snap.Press("\r").Press("x");  // Save, then FINISHED
  EXPECT_EQ(RunLiteralTranslation({{"a", ""}}), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), "");
  EXPECT_EQ(TempDir::Read(dir / "data.bku"), content);

  // No key follows the Esc, so the aborted run must end here without waiting for another one.
  snap.Press(std::string(1, key::kEsc));  // Esc at the keep question
  EXPECT_EQ(RunLiteralTranslation({{"a", ""}}), RunOutcome::kAborted);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

}  // namespace
}  // namespace tabrook
