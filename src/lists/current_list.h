#pragma once
// The current list and its family of files. Every file of the family stands
// in the list's directory under the list's base name; its extension takes
// the case of the list's own extension (names.txt -> names.bku, NAMES.TXT ->
// NAMES.BKU).

#include <cstddef>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tabrook {

// The family's extensions as written for an upper-case list.
inline constexpr const char* kWorkExt = ".$$$";
inline constexpr const char* kBackupExt = ".BKU";
inline constexpr const char* kBadExt = ".BAD";
inline constexpr const char* kOldBadExt = ".OBD";
inline constexpr const char* kHeaderExt = ".HDR";

// `ext` (".BKU") in the case of `model` (".txt" -> ".bku"), letter by letter;
// letters past the model's end follow its last letter.
std::string ExtensionLike(const std::string& ext, const std::string& model);

// ListPath + ListName + ListExt, and the rest of the family.
std::string ListFileName();
std::string WorkFileName();
std::string BackupFileName();
std::string BadFileName();
std::string OldBadFileName();
std::string HeaderFileName();

// The backup name of any list file: its directory and base name with ".BKU"
// in the case of its extension. A dot in the directory is no extension.
std::string BackupNameOf(const std::string& list_file);
// The same for the work file ".$$$".
std::string WorkNameOf(const std::string& list_file);
// Every name of the family of a list file that a run may write: the work
// file, the backup, the bad records, the old bad records and the header.
std::vector<std::string> FamilyNamesOf(const std::string& list_file);

// Deletes the file when it exists; `deleted` tells whether it existed and
// is gone. A missing file is no failure.
FileStatus DeleteIfExists(const std::string& name, bool& deleted);
FileStatus DeleteIfExists(const std::string& name);

// `found` tells whether a line end (a LF, alone or after a CR) occurs in the
// first kLineEndProbeBytes of the file; an empty file has none.
FileStatus ProbeLineEnds(const std::string& name, bool& found);

// The first `bytes` bytes of the current list as the record reader gives
// them (all of it when it is shorter).
FileStatus ReadListHead(size_t bytes, std::string& head);

// True when the current list holds delimited records (a line end in its
// first kLineEndProbeBytes). Otherwise shows the BAD_STRUCT help, or the
// file error when the list cannot be read, and gives false.
bool AcceptDelimitedList();

}  // namespace tabrook
