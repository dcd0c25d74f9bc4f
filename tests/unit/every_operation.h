#pragma once
// Every operation that reads or rewrites a list, each set up on a list of its
// own in a directory of its own, for tests that run all of them the same way
// (faults at every file call, crashes at every file call). A list of about
// 100 KB makes each run read and write in more than one block.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "convert/literal_run.h"
#include "convert/search_replace_run.h"
#include "convert/to_delimited_run.h"
#include "convert/to_fixed_run.h"
#include "fields/combine_operation.h"
#include "fields/divide_operation.h"
#include "filters/filter_run.h"
#include "filters/phone_format.h"
#include "globals/globals.h"
#include "lists/header_record.h"
#include "lists/processing_frame.h"
#include "memory_dir.h"
#include "platform/console.h"
#include "scratch_list.h"
#include "screen/menu_table.h"
#include "temp_dir.h"
#include "verify/verify_run.h"

namespace tabrook {

// The files of a list's directory by name, with their bytes.
using DirectoryFiles = std::map<std::string, std::string>;

struct Operation {
  std::string name;
  std::string list;         // names.txt before the run
  DirectoryFiles others;    // other files of the family before the run (names.bad ...)
  std::string answers;      // keys for the operation's own questions before KEEP_BKU
  bool read_only = false;   // the list never changes
  bool takes_keep = false;  // the keep choice is an argument, not asked
  // Runs the operation; `keep` is for the operations that take the keep
  // choice as an argument, the others ask KEEP_BKU themselves.
  std::function<void(Keep keep)> run;
};

inline std::string DelimitedList() {
  std::string list = "Name,Phone,Zip\r\n";
  for (int i = 0; i < 1500; ++i) {
    const std::string n = std::to_string(i);
    list += (i % 3 ? "Ann Lee " : "\"Bo, Jr\" Day ") + n + ",(206) 555-" + n + "," + n + "\r\n";
  }
  return list;
}

inline std::string FixedList() {
  std::string list;
  for (int i = 0; i < 2000; ++i) {
    std::string record = "Lee " + std::to_string(i);
    record.resize(12, ' ');
    record += "555-" + std::to_string(i % 10000);
    record.resize(24, ' ');
    list += record + "\r\n";
  }
  return list;
}

inline std::string ListWithBadRecords() {
  std::string list = DelimitedList();
  list += "only one field\r\n\"unbalanced,x,y\r\na,b,c,d\r\n";
  return list + DelimitedList().substr(16);
}

// How many operations EveryOperation() gives, for tests made one for each
// before the program's set-up has run.
inline constexpr size_t kEveryOperationCount = 13;

inline std::vector<Operation> EveryOperation() {
  static const PhoneFormat phone = [] {
    PhoneFormat f;
    ValidatePhoneFormat(std::string("(") + kAreaMarker + ") " + kPrefixMarker + "-" + kSuffixMarker,
                        f);
    return f;
  }();
  const std::string list = DelimitedList();
  return {
      {"create a header",
       list,
       {},
       "",
       false,
       true,
       [](Keep keep) { RewriteHeader(HeaderChange::kCreate, 3, keep); }},
      {"delete the header",
       list,
       {},
       "",
       false,
       true,
       [](Keep keep) { RewriteHeader(HeaderChange::kDelete, 0, keep); }},
      {"cut an irregular header",
       "IRREGULAR HEADER " + list,
       {{"names.hdr", "older header"}},
       "",
       false,
       false,
       [](Keep) {
         SaveHeaderPortion = true;
         SplitHeader(17);
       }},
      {"verify",
       ListWithBadRecords(),
       {{"names.bad", "10,older bad record\r\n"}},
       std::string(1, key::kEnter),  // ERASE_BAD: Keep
       false,
       false,
       [](Keep) { VerifyList(); }},
      {"AutoSize",
       list,
       {},
       "",
       true,
       false,
       [](Keep) {
         std::vector<int> widths;
         AutoSizeScan(true, widths, 3);
       }},
      {"delimited to fixed",
       list,
       {},
       "",
       false,
       false,
       [](Keep) {
         const std::vector<int> widths = {20, 16, 4};
         ConvertToFixed(widths, true);
       }},
      {"fixed to delimited",
       FixedList(),
       {},
       "",
       false,
       false,
       [](Keep) {
         ConvertToDelimited(QuoteMode::kNeeded, 24, 2, {{1, 12}, {13, 12}});
       }},
      {"literal translation",
       list,
       {},
       "",
       false,
       false,
       [](Keep) {
         RunLiteralTranslation({{"\r\n", "\n"}, {"555", "5"}});
       }},
      {"search and replace",
       list,
       {},
       "",
       false,
       false,
       [](Keep) {
         RunSearchReplace(0, {{"Lee", "LEE"}, {"^Ann", "A."}});
       }},
      {"filters",
       list,
       {},
       "",
       false,
       false,
       [](Keep) {
         FilterCodes codes;
         codes.quotes = 2;
         codes.hyphens = 1;
         RunFilter(0, codes);
       }},
      {"telephone numbers", list, {}, "", false, false, [](Keep) { RunPhoneFilter(2, 1, phone); }},
      {"combine", list, {}, "", false, false, [](Keep) { RunCombine(1, 3, " "); }},
      {"divide",
       list,
       {},
       "",
       false,
       false,
       [](Keep) { RunDivide(DivideDirection::kRightToLeft, 1, "Last", ExceptionLists{}); }},
  };
}

// A directory for one list, in memory where the system offers it.
class ListDirectory {
 public:
  ListDirectory() : path_(NewDirInMemory("tabrook-ops")) {}
  ~ListDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  bool ok() const { return !path_.empty(); }
  std::string dir() const { return path_ + "/"; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Every file of the directory with its bytes.
  DirectoryFiles Files() const {
    DirectoryFiles files;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      files[entry.path().filename().string()] = TempDir::Read(entry.path().string());
    return files;
  }
  // The directory holds exactly these files.
  void Reset(const DirectoryFiles& files) const {
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      std::filesystem::remove_all(entry.path());
    for (const auto& [name, bytes] : files) TempDir::Write(*this / name, bytes);
  }

 private:
  std::string path_;
};

// The globals of a run on names.txt in the directory; the keyboard is looked
// at before every record.
inline void UseListIn(const ListDirectory& dir) {
  LoadMenuTable();
  UseList(dir.dir());
  StartDir = dir.dir();
  SaveHeaderPortion = false;
  RunKeyPolling() = {1, 0};
}

}  // namespace tabrook
