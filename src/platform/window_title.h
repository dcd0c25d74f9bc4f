#pragma once
// The terminal's window title: what the program sets there and how. No
// terminal is touched here.

#include <string>

namespace tabrook {

// The bytes of a title text as they may stand between the sequences that set
// the window title. In a UTF-8 locale UTF-8 text stays as it is and other
// bytes above 127 become their code page 437 glyphs; otherwise they become
// "?". Control characters become "?" too, so a file name can never send the
// terminal a sequence of its own.
std::string WindowTitleBytes(const std::string& text, bool utf8);

// How this terminal's window title is set and given back.
struct WindowTitleControl {
  std::string save;     // keeps the user's title (xterm's title stack)
  std::string start;    // before the text
  std::string end;      // after it
  std::string restore;  // gives the kept title back
  bool usable() const { return !start.empty(); }
};

// From the terminal's description: `xt` its XT flag (xterm's title sequence
// is understood), `to_status` and `from_status` its tsl and fsl strings.
WindowTitleControl WindowTitleControlFor(bool xt, const std::string& to_status,
                                         const std::string& from_status);

}  // namespace tabrook
