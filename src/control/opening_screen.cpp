/*
 * Draws the title panel, version and motto into the screen image, shows the image in one go and
 * waits for a key.
 */
#include "control/opening_screen.h"

#include <string>

#include "screen/primitives.h"
#include "screen/windows.h"

namespace tabrook {

namespace {
// Fixed attributes: this screen comes before the colour roles matter.
constexpr int kGrey = 7, kBright = 15, kReverse = 112;

void DrawPanel() {
  // Top and bottom edges fill columns 17 to 63, between the sides at 16 and 64.
  PrintImage(std::string(47, '\xDF'), 3, 17, kGrey);
  PrintImage(std::string(47, '\xDC'), 17, 17, kGrey);
  for (int row = 3; row <= 17; ++row) {
    PrintImage("\xDB", row, 16, kGrey);
    PrintImage("\xDB", row, 64, kGrey);
  }
  for (int row = 4; row <= 6; ++row) PrintImage(std::string(45, ' '), row, 18, kReverse);
  PrintImage("T A B R O O K", 5, 31, kReverse);
}
}  // namespace

void ShowOpeningScreen() {
  ClearImage(kGrey);
  DrawPanel();
  PrintImage("DATA TRANSLATION UTILITY", 10, 29, kBright);
  const std::string version = "Version " TABROOK_VERSION;
  // Centres the text around column 40: 11 characters give 35.5, rounded to column 36, and 13 give
  // 34.5, rounded to 34.
  PrintImage(version, 8, RoundHalfEven(40 - version.size() / 2.0 + 1), kGrey);
  PrintImage("\"Commas stand where commas should,", 20, 25, kGrey);
  PrintImage("and every field comes out as good.\"", 21, 26, kGrey);
  PrintImage("- from the list keeper's notebook", 23, 41, kGrey);
  PrintImage("- Press Any Key to Continue -", 25, 26, kBright);
  ShowImage();
  WaitKey();  // any key will do; Alt-M shows the status window meanwhile
}

}  // namespace tabrook
