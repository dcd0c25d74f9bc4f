/*
 * Runs the dialog in which a telephone format is drawn. EditPhoneFormat saves the screen and
 * loops: EditFormatLine changes a fixed-length buffer key by key, FormatOf cuts the typed part out
 * of it, and ValidatePhoneFormat decides whether that text is returned or edited again. Keys only
 * append a byte or remove the last one, so the filled positions stay in one run at the front,
 * which FormatOf and the starting cursor position rely on.
 */
#include "filters/phone_format_editor.h"

#include <algorithm>

#include "filters/phone_format.h"
#include "globals/globals.h"
#include "platform/console.h"
#include "screen/background.h"
#include "screen/help.h"
#include "screen/help_line.h"
#include "screen/message.h"
#include "screen/primitives.h"
#include "screen/scoped_help_tag.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

bool IsMarker(char c) {
  return c == kAreaMarker || c == kPrefixMarker || c == kSuffixMarker || c == kExtensionMarker;
}

// The buffer cut before its first empty position.
std::string FormatOf(const std::string& buffer) {
  // A full buffer has no empty position and find gives npos; the minimum turns that into the
  // buffer's size, so all 20 bytes are kept.
  return buffer.substr(0, std::min(buffer.find(kEmptyPosition), buffer.size()));
}

// The format followed by empty positions up to the buffer's length.
std::string PaddedBuffer(const std::string& format) {
  std::string buffer = format.substr(0, kFormatLength);
  buffer.resize(kFormatLength, kEmptyPosition);
  return buffer;
}

void DrawDialog() {
  OpenWindow(5, 6, 22, 74, 1, WindowFg, WindowBg, GrowWindows, ShadowMode, WindowText, "");
  ShowHelpLine("Enter Output Format Including All Punctuation");
  PrintAt("Enter Format Below and Press [ENTER] to Continue ( [F1] Help )", 7, 9, WindowText);
  PrintAt("FORMAT RULES", 13, 35, WindowText);
  PrintAt("[ALT A] = Area Code        ( )", 15, 25, WindowText);
  PrintAt("[ALT P] = Prefix           ( )", 16, 25, WindowText);
  PrintAt("[ALT S] = Suffix           ( )", 17, 25, WindowText);
  PrintAt("[ALT X] = Extension        ( )", 18, 25, WindowText);
  PrintAt("All Other Characters Will Appear Exactly as Entered", 21, 15, WindowText);
  const char letters[] = "APSX";
  // Each letter lands between the parentheses of its rule: the text starts at column 25 and its
  // blank is 28 characters on, at 53.
  for (int i = 0; i < 4; ++i) PrintAt(std::string(1, letters[i]), 15 + i, 53, HighlightColour);
}

}  // namespace

const FormatMarkers& PhoneFormatMarkers() {
  static const FormatMarkers markers = {
      {{'A', key::kAltA}, {'P', key::kAltP}, {'S', key::kAltS}, {'X', key::kAltX}}};
  return markers;
}

void ShowPhoneFormat(int row, int col, const std::string& format) {
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    const int at = col + int(i);
    if (c == kEmptyPosition)
      PrintAt("_", row, at, WindowText);
    else if (IsMarker(c))
      PrintAt(std::string(1, char(static_cast<unsigned char>(c) - 128)), row, at, HighlightColour);
    else
      PrintAt(std::string(1, c), row, at, WindowText);
  }
}

bool EditFormatLine(int row, int col, const FormatMarkers& markers, std::string& buffer,
                    bool existing) {
  if (!existing) buffer.assign(kFormatLength, kEmptyPosition);
  // Whatever length the caller passed, positions 0 to 19 exist from here on, as the writes through
  // index need.
  buffer.resize(kFormatLength, kEmptyPosition);
  // index: 0-based position of the next byte typed.
  size_t index = existing ? std::min(buffer.find(kEmptyPosition), kFormatLength) : 0;
  const int saved_row = CursorRow(), saved_col = CursorCol();
  bool escaped = false;
  for (;;) {
    ShowPhoneFormat(row, col, buffer);
    // With a full line index is 20, and the cursor stands one cell past the last position.
    TheConsole().SetCursor(row, col + int(index),
                           TheConsole().InsertOn() ? CursorShape::kBlock : CursorShape::kUnderline);
    const std::string k = WaitKey();
    if (k.size() == 1) {
      const unsigned char c = static_cast<unsigned char>(k[0]);
      if (c == key::kEnter) break;
      if (c == key::kEsc) {
        escaped = true;
        break;
      }
      if (c == key::kBackspace && index > 0) {
        // Stepping back before writing keeps index on the first empty position, where the next
        // byte goes.
        buffer[--index] = kEmptyPosition;
      } else if (c >= 32 && c <= 127 && index < kFormatLength) {
        buffer[index++] = char(c);
      }
    } else if (IsExtendedKey(k)) {
      const int scan = ScanCode(k);
      if (scan == key::kF1) {
        ShowHelp(HelpTag);
        continue;
      }
      // Tested after F1, so that help still opens when the line is full; a marker key is then
      // ignored without a bell.
      if (index >= kFormatLength) continue;
      for (const FormatMarker& m : markers) {
        if (m.scan != scan) continue;
        const char marker = char(m.letter + 128);
        // The search sees what the buffer holds now, so a marker removed with Backspace can be
        // entered again.
        if (buffer.find(marker) != std::string::npos)
          TheConsole().Bell();  // each part appears once
        else
          buffer[index++] = marker;
      }
    }
  }
  ShowPhoneFormat(row, col, buffer);
  Locate(saved_row, saved_col);
  TheConsole().SetCursor(saved_row, saved_col, CursorShape::kHidden);
  return escaped;
}

std::string EditPhoneFormat(const std::string& current) {
  // Every way out of the loop below is a break, so the popscr at the end pairs with this call.
  pushscr();
  DimScreen();
  const ScopedHelpTag tag("ENTER_FMT");
  DrawTitleBar();
  DrawDialog();

  const bool is_new = current == kFormatDisabled;
  std::string buffer = is_new ? std::string(kFormatLength, kEmptyPosition) : PaddedBuffer(current);
  bool existing = !is_new;
  std::string result;
  for (;;) {
    const bool escaped = EditFormatLine(9, 20, PhoneFormatMarkers(), buffer, existing);
    const std::string format = FormatOf(buffer);
    // Tested before Esc: a line that was emptied disables the format even when it is left with
    // Esc.
    if (format.empty()) {
      result = kFormatDisabled;
      break;
    }
    if (escaped) {
      result = current;
      break;
    }
    // Only the text is returned, so these pieces are dropped and the caller has to cut them again.
    PhoneFormat checked;
    if (ValidatePhoneFormat(format, checked)) {
      result = format;
      break;
    }
    TheConsole().Bell();
    ShowMessage("Invalid Telephone Format");
    // The refused text goes back into the buffer, and existing keeps EditFormatLine from clearing
    // it, so a new format can be corrected rather than retyped.
    buffer = PaddedBuffer(format);
    existing = true;
  }
  popscr();
  return result;
}

}  // namespace tabrook
