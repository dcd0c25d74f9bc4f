#pragma once
// What one list's run came to, for scripts: `--summary json` writes it as
// one JSON object on one line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabrook {

struct BatchReport {
  std::string list;       // as the command named it ("-" for standard input)
  std::string operation;  // "verify", "header cut", ...
  // "done", "dry run", "failed", "unusable" (exit status 2) or "interrupted".
  std::string outcome;
  int status = 0;                  // the exit status of this list
  std::string message;             // why it failed; empty when done
  std::vector<std::string> names;  // the counters' names, as the screens label them
  std::vector<int64_t> counters;
  int64_t bytes_read = 0, bytes_written = 0;
  std::vector<std::string> notes;    // told before the run
  std::vector<std::string> notices;  // what the run had to leave out
  std::vector<int> widths;           // to-fixed
  // How the list was read and written: its own line ends and those of the
  // records written ("CR-LF" or "LF"), and the form of its text ("bytes" or
  // "UTF-8"). Empty, and null in JSON, when the list could not be read.
  std::string line_ends, line_ends_written, text_form;
};

// The outcome word of an exit status.
std::string OutcomeOf(int status, bool dry_run);

// A JSON string in UTF-8: the text in double quotes, with quotes,
// backslashes and control bytes escaped, and each byte that is not part of
// a valid UTF-8 character replaced by U+FFFD.
std::string JsonString(std::string_view text);
// The bytes as lower-case hexadecimal digits, two a byte.
std::string HexBytes(std::string_view bytes);

// {"list":...,"operation":...,"outcome":...,"status":0,"message":...,
//  "counters":{"Records Read":3,...},"bytes_read":...,"bytes_written":...,
//  "notes":[...],"notices":[...],"widths":[...],"line_ends":"CR-LF",
//  "line_ends_written":"CR-LF","text_form":"bytes"} on one line; a list name
// that is not valid UTF-8 adds "list_hex", its bytes in hexadecimal, after
// "list", so that a script gets the name back whole.
std::string BatchReportJson(const BatchReport& report);

}  // namespace tabrook
