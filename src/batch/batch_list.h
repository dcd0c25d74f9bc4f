#pragma once
// The list and the settings files of a tabrook-run command: the list made
// the current list, the checks the screens make before a run (records with
// line ends, the first record's fields), and settings files found as the
// screens find them. A check gives a BatchError: ok(), or the exit status
// and the one line that tells why.

#include <span>
#include <string>

#include "settings/settings_file.h"

namespace tabrook {

namespace batch_status {
constexpr int kDone = 0;
constexpr int kFailed = 1;  // the run failed, or a file could not be read or written
constexpr int kUsage = 2;   // the command line, or a settings file that cannot be used
}  // namespace batch_status

// The runner's own status, of the shape of FileStatus: a failure holds the
// exit status it ends the run with.
struct BatchError {
  int status = batch_status::kDone;
  std::string line;  // without the program's name

  bool ok() const { return status == batch_status::kDone; }
};

// Makes the file the current list: ListPath (absolute), ListName, ListExt.
// Fails when no regular file of that name can be found.
BatchError UseBatchList(const std::string& list);

// Whether the current list has a line end in its first 64 KiB, as every
// operation on delimited records requires.
BatchError CheckBatchRecords(const std::string& list);

// The field count of the current list's first record; fails when it has
// none or cannot be read.
BatchError FirstRecordFields(const std::string& list, int& fields);

// Fails when field `field` (named by `option`) is beyond the first record's
// `fields` fields.
BatchError CheckBatchField(const std::string& list, const char* option, int field, int fields);

// The file a settings argument names: as given when it holds a "/", else the
// file of that base name and the extension in the start directory, the
// extension in any case (it may be left out of the argument).
std::string BatchSettingsPath(const std::string& given, const std::string& ext);

// Reads values.size() values from the settings file; `path` gets the file
// read. A missing or unreadable file, one with a line past the values, or
// one whose values `check` refuses is a settings file that cannot be used.
BatchError ReadBatchSettings(const std::string& given, const std::string& ext,
                             std::span<std::string> values, std::string& path,
                             const SettingsCheck& check = {});

}  // namespace tabrook
