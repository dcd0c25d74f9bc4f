/*
 * Turns a flat list of strings into fixed-width menu records and a shared array of help lines,
 * then looks menus up by key. LoadMenuTable has to run first; after it FindMenu turns a key into
 * the index that MenuTitle and MenuChoices take, and OptionIndex combines these steps to number
 * one choice. Both arrays are filled from index 1. A table that does not fit or a key that is not
 * found ends the program, so callers get no error code.
 */
#include "screen/menu_table.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "screen/fatal.h"
#include "screen/primitives.h"
#include "screen/text.h"

namespace tabrook {

std::array<MenuRecord, kMenuRecords + 1> menudata;
// The help lines of all menus stand here one after another; a record's firstdesc is the index of
// its first line.
std::array<std::string, kMenuHelpLines + 1> menudesc;
int MenuCount = 0;

namespace {

// The menu definitions, read item by item: key, title, style, the choice
// list, then one help line for each choice; "*END*" closes the table.
// clang-format off
constexpr const char* kDefinitions[] = {
    "MAIN", "MAIN MENU", "1", "Switch,Translate,Verify,Filter,Combine,Divide,Quit",
        "Switch to another File and/or Path",
        "Search/Replace or Convert Fixed Field <=> Delimited",
        "Verify Field Count and Quote Balance",
        "Filter Quotes, Spaces, Periods, Hyphens, 1/2s",
        "Combine Two Fields into One",
        "Divide One Field into Two",
        "Quit Tabrook and Return to DOS",

    "SWITCH", "", "3", "Select,Change",
        "Pick New File Using Cursor Keys and Press Enter",
        "Change to a New Drive and/or Directory",

    "TRANSLATE", "TRANSLATE MENU", "2", "Convert,Literally,Records,Fields",
        "Convert Current File to Other Format",
        "Translate Literally using ASCII values",
        "Search and Replace Using Character Strings",
        "Search and Replace Using Character Strings in Field",

    "VERIFY", "VERIFY", "2", "Go,View BAD,TXT File,BKU File,Print BAD",
        "Start Field Count and Quote Balance Verify Process",
        "View Current .BAD File",
        "View Current List",
        "View Backup of Current List",
        "Print Current .BAD File",

    "FILTER", "FILTER MENU", "2", "Records,Fields,Phone",
        "Run Filter on Entire File",
        "Run Filter Specific Fields",
        "Run Filter on Telephone Number Field - (Standardize)",

    "QUIT", "", "3", "Remain,Exit",
        "Continue Working With Tabrook, Do Not Exit",
        "Leave Tabrook",

    "CONVERT", "CONVERSON MENU", "5", "Delimited to Fixed,Fixed to Delimited",
        "Convert Comma Delimited to Fixed Field",
        "Convert Fixed Field to Comma Delimited",

    "PHONE_FORMAT", "OUTPUT FORMAT MENU", "2", "Hard Format,Soft Format",
        "Hard Format - All Punctuation is Included in Output",
        "Soft Format - Punctuation is Only Included as Applicable",

    "PHONE_ENABLE", "FILTER PHONE MENU", "2", "Enter Format,Disable",
        "Enter Output Format for Standardized Telephone Number",
        "Disable Telephone Number Standardization",

    "FILTER_QUOTES", "FILTER QUOTES MENU", "2", "Quotes Only,Commas & Quotes,Disable",
        "Strip Quotes, But Leave Embedded Commas",
        "Strip Quotes and Embedded Commas",
        "Disable Quote & Comma Stripping",

    "FILTER_SPACES", "FILTER SPACES MENU", "2", "Left,Right,Both,All,Disable",
        "Strip Spaces on Left Side of Field",
        "Strip Spaces on Right Side of Field",
        "Strip Spaces From Both Right and Left Sides of Field",
        "Strip All Spaces",
        "Disable Space Stripping",

    "FILTER_PERIODS", "FILTER PERIODS MENU", "2", "Strip Periods,Disable",
        "Strip Periods",
        "Disable Period Stripping",

    "FILTER_HYPHENS", "FILTER HYPHENS MENU", "2", "Strip Hyphens,Disable",
        "Strip Hyphens",
        "Disable Hyphen Stripping",

    "FILTER_HALF", "FILTER HALF MENU", "2", "Convert 1/2 to .5,Disable",
        "Convert 1/2 to .5",
        "Disable 1/2 to .5 Conversion",

    "DIVIDE_DIR", "SEARCH DIRECTION MENU", "2", "Rt to Left,Left to Rt",
        "Search Right to Left",
        "Search Left to Right",

    "SUFFIX_EXCEPTION", "SUFFIX EXCEPTION MENU", "2", "Load,Edit,Create,Disable",
        "Load Suffix Exceptions File",
        "Edit Existing Suffix Exceptions File",
        "Create Suffix Exceptions File",
        "Specify No Suffix Exception File to Be Used",

    "PREFIX_EXCEPTION", "PREFIX EXCEPTION MENU", "2", "Load,Edit,Create,Disable",
        "Load Prefix Exceptions File",
        "Edit Existing Prefix Exceptions File",
        "Create Prefix Exceptions File",
        "Specify No Prefix Exception File to Be Used",

    "ERASE_BAD", "", "4", "Keep,Overwrite",
        "Append Invalid Records to Prior Bad Records File",
        "Erase Old Bad Records File",

    "SETTINGS_FROM", "", "4", "Load,Enter",
        "Load Prior Settings From Disk",
        "Enter Settings Manually",

    "OVERWRITE_SETTINGS", "", "4", "Keep,Overwrite",
        "Keep Old Settings File, and Pick Another Name",
        "Overwrite Old Settings File With New Settings",

    "OVERWRITE_ITEMS", "", "4", "Keep,Overwrite",
        "Keep Old Items File, and Pick Another Name",
        "Overwrite Old Items File With New Items",

    "HEADER", "HEADER RECORD MENU", "2", "Keep,Create,Delete,Irregular",
        "Keep Record as is, Do Not Create Header Record",
        "Create Header Record (Field1,Field2, etc)",
        "Delete Header Record",
        "Define Header As Offset In File",

    "CR-LF_DELIMITER", "", "4", "Line End,No Line End",
        "A Line End after Each Record, in the List's Own Form",
        "Delimited by Record Length",

    "AUTOSIZE_HEADER", "", "4", "Exclude,Include",
        "Exclude Header Record From AutoSize",
        "Include Header Record in AutoSize",

    "DELIMITED_QUOTES", "", "4", "Needed,Always",
        "Add Quotes Only When Needed",
        "Always Add Quotes",

    "KEEP_BKU", "", "4", "Save,Discard",
        "Save Backup of File in Present State (to .BKU Extension)",
        "Ignore Backup File",

    "*END*",
};
// clang-format on

// Copies the text into a fixed field: blank-padded, or cut to its size.
template <size_t N>
void StoreField(std::array<char, N>& field, std::string_view text) {
  // Blanks go in first, so a short text leaves no old bytes behind it. A long one is cut without
  // notice: "SUFFIX_EXCEPTION" is kept as "SUFFIX_EXCEP" in the 12-character key. Two keys must
  // therefore differ within their first 12 characters, or the later menu is never found.
  field.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

template <size_t N>
std::string Trimmed(const std::array<char, N>& field) {
  std::string text(field.begin(), field.end());
  // For an all-blank field, such as the title of SWITCH, the search gives npos, npos + 1 is 0 and
  // the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The key as the table holds it: blank-padded or cut to 12 characters.
std::array<char, 12> TableKey(const std::string& key) {
  std::array<char, 12> k;
  // Cut and padded by the same function as the stored keys, so that FindMenu can compare whole
  // arrays and long keys still match.
  StoreField(k, key);
  return k;
}

bool NeverFilled(const MenuRecord& record) {
  // Zero bytes sort below blanks; a filled key never does.
  return std::memcmp(record.ky.data(), "            ", 12) < 0;
}

// Shows the failure on a cleared screen, waits for Enter and then throws. FindMenu relies on it
// not returning, as its index then points to no match.
[[noreturn]] void MissingKey(const std::array<char, 12>& key) {
  const std::string line1 =
      "Key (" + std::string(key.begin(), key.end()) + ") not found in menudata(index).ky";
  const std::string line2 = "In function FindMenu()";
  PrintRepeat(' ', 2000, 1, 1, 7);
  PrintAt(line1, 1, 1, 7);
  PrintAt(line2, 2, 1, 7);
  PrintAt("Press Enter to Continue", 3, 1, 7);
  while (WaitKey() != std::string(1, '\r')) {
  }
  EndProgram(line1 + "\n" + line2);
}

}  // namespace

void LoadMenuTable() {
  // NeverFilled recognises an unused record by these zero bytes. Zeroing raw memory suits only
  // plain data, so a member such as a std::string must not be added to MenuRecord while this
  // stays.
  for (MenuRecord& record : menudata) std::memset(&record, 0, sizeof record);
  for (std::string& line : menudesc) line.clear();
  MenuCount = 0;
  int d = 1;
  const char* const* item = kDefinitions;
  // Each round takes a key, a title, a style, the choices and then as many help lines as there are
  // choices. With one help line too few, the next menu's key would be read as help and all that
  // follows would be out of step.
  while (std::string_view(*item) != "*END*") {
    if (MenuCount == kMenuRecords) EndProgram("The menu table holds more than 30 menus.");
    MenuRecord& record = menudata[++MenuCount];
    StoreField(record.ky, *item++);
    StoreField(record.title, *item++);
    record.style = **item++;
    StoreField(record.choices, *item++);
    record.firstdesc = d;
    // Counted in the stored field, which has no closing zero and so needs its size given. Choices
    // wholly beyond the field's end would not be counted, and their help lines would be read as
    // the next menu.
    const int n = CountItems(std::string_view(record.choices.data(), record.choices.size()), ",");
    // The last slot to be written is d + n - 1. FILTER, with d = 19 and 3 choices, fills 19 to 21
    // and leaves d at 22 for QUIT.
    if (d + n - 1 > kMenuHelpLines) EndProgram("The menu table holds more than 100 help lines.");
    for (int i = 0; i < n; ++i) menudesc[d++] = *item++;
  }
}

void FindMenu(const std::string& key, int& index) {
  const std::array<char, 12> k = TableKey(key);
  for (index = 1; index <= kMenuRecords; ++index) {
    if (menudata[index].ky == k) return;
    // Records are filled without gaps, so an unused next record means the key is not there. The
    // limit on index keeps this look ahead inside the array.
    if (index < kMenuRecords && NeverFilled(menudata[index + 1])) break;
  }
  MissingKey(k);
}

std::string MenuTitle(int index) {
  return Trimmed(menudata[index].title);
}

std::string MenuChoices(int index) {
  return Trimmed(menudata[index].choices);
}

// The match is exact, case included: in QUIT "Exit" gives 2 and "exit" gives 0. An unknown key
// does not give 0 but ends the program in FindMenu.
int OptionIndex(const std::string& key, const std::string& text) {
  int index = 0;
  FindMenu(key, index);
  const std::string choices = MenuChoices(index);
  const int n = CountItems(choices, ",");
  for (int i = 1; i <= n; ++i) {
    int start = 0, length = 0;
    FieldPos(choices, ",", i, start, length);
    if (std::string_view(choices).substr(start - 1, length) == text) return i;
  }
  return 0;
}

}  // namespace tabrook
