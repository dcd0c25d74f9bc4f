#pragma once
// The one-line field editor behind every typed entry, and the two ordinary
// prompts built on it. A field is a buffer whose size is the field width W;
// its first n bytes are the entry. The field is drawn at the text cursor
// position (Locate) with a pad character in the free cells.

#include <string>
#include <string_view>

namespace tabrook {

// Character classes: a typed character is accepted only when its bit is in
// the caller's mask.
namespace char_class {
constexpr int kLetters = 1;  // A-Z, a-z
constexpr int kDigits = 2;   // 0-9
constexpr int kOthers = 4;   // every other code 33-126
constexpr int kHigh = 16;    // codes 128-255
constexpr int kBlank = 32;   // the blank
constexpr int kAll = kLetters | kDigits | kOthers | kHigh | kBlank;
}  // namespace char_class

// Editor switches; they keep their values between edits. The pad character
// is pad[0] (an empty pad keeps the old one). Fast video is kept but has no
// effect on this console.
void EditOptions(std::string_view pad, bool exit_on_extended, bool beep_on_rejected,
                 bool beep_at_end, bool fast_video);
// Start position (1-based; 0 and 1 both mean the first) and whether the edit
// ends by itself once the entry fills the field.
void EditStart(int start_position, bool exit_when_full);

// Edits the field until an exit key and gives the exit code: 13 Enter, 27 Esc,
// 0 (field filled with exit-when-full on, or an empty buffer), or the negative
// scan code of an extended key (exit on extended keys on). With must_fill an
// exit is refused until n = W. The buffer and n hold the result.
int EditField(std::string& buffer, int& length, int mask, bool must_fill, int attr);

// An ordinary prompt over the text (its size is the field width): F1 shows
// the help topic of `tag`, other extended keys are ignored and the cursor goes
// back to the first position. Gives 13, 27 or 0; the text becomes the entry.
int EditLine(std::string& text, int mask, const std::string& tag);
// As EditLine, but every extended key other than F1 ends the edit and is
// given as its negative scan code; the text holds the entry so far.
int EditLineKeys(std::string& text, int mask, const std::string& tag);

}  // namespace tabrook
