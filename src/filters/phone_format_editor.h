#pragma once
// The telephone format dialog: a one-line editor that appends literal
// characters and the four markers (Alt-A, Alt-P, Alt-S, Alt-X) and deletes
// from the end, and the dialog around it that validates what was drawn.

#include <array>
#include <string>

namespace tabrook {

// A marker of the format editor: its letter and the scan code of the Alt key
// that enters it.
struct FormatMarker {
  char letter;
  int scan;
};
using FormatMarkers = std::array<FormatMarker, 4>;
// Area code, prefix, suffix, extension.
const FormatMarkers& PhoneFormatMarkers();

// Draws a format (or an edit buffer) one cell per byte from (row, col):
// markers as their letters in HighlightColour, empty positions as "_", other
// bytes as themselves in WindowText.
void ShowPhoneFormat(int row, int col, const std::string& format);

// Edits the 20-byte buffer at (row, col) until Enter or Esc; true after Esc.
// `existing` says that the buffer holds a format followed by empty positions;
// otherwise it is cleared first. The buffer is always a format followed by
// empty positions.
bool EditFormatLine(int row, int col, const FormatMarkers& markers, std::string& buffer,
                    bool existing);

// The format dialog over the current screen. Returns the new format text:
// a valid format, the current one after Esc, or the disabled text when
// everything was deleted.
std::string EditPhoneFormat(const std::string& current);

}  // namespace tabrook
