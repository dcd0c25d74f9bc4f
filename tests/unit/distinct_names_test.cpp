/*
 * Checks that names shortened together to 12 bytes can still be told apart. Small groups with
 * exact results show which piece of a name is kept when its start and end do not suffice. A larger
 * set is then checked by rule only: as many results as names, no two alike, none over the width,
 * and names that fit left unchanged.
 */
#include "lists/distinct_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tabrook {
namespace {

using Names = std::vector<std::string>;

TEST(DistinctShortNames, NamesThatWouldReadTheSameShowWhereTheyDiffer) {
  // Keeping only start and end would turn both "customers_feb_2024.txt" and its "jan" twin into
  // "cust~024.txt", so a piece from where they differ stands between two "~".
  const struct {
    const char* what;
    Names names, shown;
  } cases[] = {
      {"the ends differ",
       {"customers_feb.txt", "customers_jan.txt", "names.txt"},
       {"cust~feb.txt", "cust~jan.txt", "names.txt"}},
      {"only the middle differs",
       {"customers_feb_2024.txt", "customers_jan_2024.txt"},
       {"cu~feb_~.txt", "cu~jan_~.txt"}},
      {"the difference near the end",
       {"monthly_sales_2024_01.txt", "monthly_sales_2025_01.txt"},
       {"mo~24_01.txt", "mo~25_01.txt"}},
      {"a name that fits keeps its text",
       {"cust~jan.txt", "customers_jan.txt"},
       {"cust~jan.txt", "cu~omer~.txt"}},
      {"then reads like another name",
       {"abcd_1_zzz_tail.txt", "abcd_2_zzz_tail.txt", "ab~1_zz~.txt"},
       {"abcd_1~1.txt", "ab~2_zz~.txt", "ab~1_zz~.txt"}},
  };
  for (const auto& c : cases) EXPECT_EQ(DistinctShortNames(c.names, 12), c.shown) << c.what;
}

TEST(DistinctShortNames, ADirectoryOfLookAlikesShowsEveryNameOnce) {
  // Runs of names that share their start and end, a few that differ only
  // past the room, and names that look like shortened ones.
  Names names;
  // These differ only in the number of x's, and start-and-end shortening gives "expo~024.txt" for
  // them all, a name the list below also holds in full.
  for (int i = 0; i < 12; ++i)
    names.push_back("export_batch_" + std::string(size_t(i), 'x') + "_2024.txt");
  for (int i = 0; i < 12; ++i)
    names.push_back("longcommonprefix_" + std::to_string(i) + ".csv.txt");
  for (const char* n :
       {"expo~024.txt", "ex~1.txt", "expor~1.txt", "lo~1.txt", "longc~1.txt", "a.txt"})
    names.push_back(n);
  const Names shown = DistinctShortNames(names, 12);
  ASSERT_EQ(shown.size(), names.size());
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_LE(shown[i].size(), 12u) << names[i];
    if (names[i].size() <= 12) {
      EXPECT_EQ(shown[i], names[i]);
    }
  }
}

}  // namespace
}  // namespace tabrook
