#pragma once
// The built-in menu table, loaded at start-up: one record per menu and one
// help line per choice. Menu keys double as help tags.

#include <array>
#include <string>

namespace tabrook {

constexpr int kMenuRecords = 30;     // menudata(1..30)
constexpr int kMenuHelpLines = 100;  // menudesc(1..100)

struct MenuRecord {
  std::array<char, 12> ky;        // key, blank-padded or cut to 12
  std::array<char, 25> title;     // blank for menus without one
  char style;                     // layout "1" to "5"
  std::array<char, 120> choices;  // choice names separated by commas
  int firstdesc;                  // menudesc index of the first choice's help line
};

// Index 0 and every record past MenuCount are never filled: all zero bytes,
// which is how a lookup sees the end of the table.
extern std::array<MenuRecord, kMenuRecords + 1> menudata;
extern std::array<std::string, kMenuHelpLines + 1> menudesc;
extern int MenuCount;

// Fills menudata and menudesc from the built-in definitions.
void LoadMenuTable();

// The record whose key equals `key` over 12 characters. A key the table does
// not hold ends the program (a programming error) after telling the user.
void FindMenu(const std::string& key, int& index);

// The record's title and choice list with trailing blanks removed.
std::string MenuTitle(int index);
std::string MenuChoices(int index);

// The 1-based position of `text` among the choices of the menu (whole
// items, exact comparison), or 0 when no choice equals it.
int OptionIndex(const std::string& key, const std::string& text);

}  // namespace tabrook
