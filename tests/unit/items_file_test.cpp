/*
 * Checks how word files are split into values and how lists of items are written and read back.
 * Values runs the line splitter alone, while the fixture's tests go through real files in a
 * temporary directory. ReadItemsFile gives -1 when it has read the whole file and 0 when the file
 * is missing.
 */
#include "fields/items_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "globals/globals.h"
#include "temp_dir.h"
#include "test_support.h"

namespace tabrook {
namespace {

using Items = std::vector<std::string>;

Items Values(std::string_view line) {
  Items values;
  AppendLineValues(line, values);
  return values;
}

// Blanks before a value are dropped and those after it are kept. Text between a closing quote and
// the next comma is lost, so "A"x,C gives A and C. A comma at the end of a line adds no empty
// value.
TEST(ItemsFileValues, SplitAtCommasWithQuotedValuesWhole) {
  EXPECT_EQ(Values("JR"), Items{"JR"});
  EXPECT_EQ(Values("A,B"), (Items{"A", "B"}));
  EXPECT_EQ(Values("  A,  B"), (Items{"A", "B"}));
  EXPECT_EQ(Values("A,,B"), (Items{"A", "", "B"}));
  EXPECT_EQ(Values("A,"), Items{"A"});
  EXPECT_EQ(Values("\"A,B\",C"), (Items{"A,B", "C"}));
  EXPECT_EQ(Values("\"A\"x,C"), (Items{"A", "C"}));
  EXPECT_EQ(Values("\"AB"), Items{"AB"});
  EXPECT_EQ(Values("A B "), Items{"A B "});
  EXPECT_EQ(Values(""), Items{});
  EXPECT_EQ(Values("   "), Items{});
}

class ItemsFileTest : public ScreenTest {
 protected:
  ItemsFileTest() { StartDir = dir.dir(); }
  TempDir dir;
};

TEST_F(ItemsFileTest, WrittenItemsReadBackInOrder) {
  const std::string path = dir / "NAMES.SUF";
  // Items are written without quotes and the empty one is skipped.
  ASSERT_TRUE(WriteItemsFile(path, {"III", "", "SR", "A,B", "\"Q"}).ok());
  EXPECT_EQ(TempDir::Read(path), "III\r\nSR\r\nA,B\r\n\"Q\r\n");

  // OLD must be gone afterwards: a read that succeeds replaces the list.
  Items items = {"OLD"};
  EXPECT_EQ(ReadItemsFile(path, items), -1);
  // A comma divides an item on reading; a quote runs to the next one.
  EXPECT_EQ(items, (Items{"III", "SR", "A", "B", "Q"}));
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(ItemsFileTest, WritingReplacesTheOldFile) {
  const std::string path = dir / "NAMES.PRE";
  TempDir::Write(path, "OLD\r\nWORDS\r\n");
  ASSERT_TRUE(WriteItemsFile(path, {"VAN"}).ok());
  EXPECT_EQ(TempDir::Read(path), "VAN\r\n");
  EXPECT_FALSE(WriteItemsFile(dir / "missing/X.PRE", {"VAN"}).ok());
}

TEST_F(ItemsFileTest, MissingFileLeavesTheItems) {
  Items items = {"KEEP"};
  EXPECT_EQ(ReadItemsFile(dir / "NONE.SUF", items), 0);
  EXPECT_EQ(items, Items{"KEEP"});
}

TEST_F(ItemsFileTest, FileWithoutValuesReadsAsNoItems) {
  TempDir::Write(dir / "E.SUF", "\r\n  \r\n");
  Items items = {"OLD"};
  EXPECT_EQ(ReadItemsFile(dir / "E.SUF", items), -1);
  EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace tabrook
