#pragma once
// The frame shared by the operation screens: a window over the whole
// screen, split at column 40 into the field column of the sample record on
// the left and, on the right, the operation's own settings above a key bar
// of the function keys it accepts. Also the field picker on that column,
// and the buzz that answers a key that cannot be obeyed.

#include <span>
#include <string>
#include <string_view>

namespace tabrook {

// Key bar styles: which function keys the bar lists.
namespace key_bar {
constexpr int kStandard = 1;       // F5, F6, F7 Sample Prior, F8 Sample Next, F10
constexpr int kSamplesOnly = 3;    // F7 Sample Prior, F8 Sample Next, F10
constexpr int kSampleChanges = 4;  // F5, F6, F7 Sample Changes, F10
constexpr int kAutoSize = 5;       // F3 AutoSize, then as kStandard
}  // namespace key_bar

// The field column: rows 3 to 23 from column 2.
inline constexpr int kFieldRows = 21;
inline constexpr int kPickWidth = 38;

// Draws the background, the window, its dividers and the key bar of the
// style, composed off-screen and shown in one step.
void DrawOperationScreen(int style);

// Shows fields top, top+1, ... (1-based) on rows 3 to 23, each cut to
// `width` columns. Field `current` (1-based) is highlighted, and shows
// "** EMPTY FIELD **" when it is empty; with current 0 every field is
// highlighted. Rows past the last field are blank.
void ShowFieldColumn(int width, std::span<const std::string_view> fields, int current, int top);
void ShowFieldColumn(int width, std::span<const std::string> fields, int current, int top);

// Lets the user move the highlight over the fields with Up and Down, the
// column scrolling by one row past its ends, and choose one with Enter;
// Esc gives current -1. F1 shows the topic `tag`, which becomes HelpTag
// (the caller keeps and restores its own). On return the screen is as
// before, with the column redrawn showing the choice.
void PickField(std::span<const std::string_view> fields, int& current, int& top,
               const std::string& tag);
void PickField(std::span<const std::string> fields, int& current, int& top, const std::string& tag);

// A short low tone for a refused key; keys typed ahead are dropped, so
// that a held key does not run on past the refusal.
void ErrorBuzz();

}  // namespace tabrook
