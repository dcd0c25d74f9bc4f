#pragma once
// A directory of the program's own for files nobody else names (a list
// read from standard input), made afresh under /tmp and removed with
// everything in it.

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace tabrook {

// Makes a new directory only the user can enter; `dir` gets its name,
// ending in "/".
FileStatus MakeScratchDirectory(std::string& dir);

// Removes the files of the directory (it holds no directories) and the
// directory itself.
FileStatus RemoveScratchDirectory(const std::string& dir);

// The standard streams as open files of the file system.
OpenFile StandardInput();
OpenFile StandardOutput();
// The bytes from the file's position to its end when it is a regular file;
// -1 for a pipe, a terminal or a device, whose end nobody knows.
int64_t BytesLeftIn(const OpenFile& file);
// The position of a regular file, where its next read starts; -1 for what
// cannot be read again (a pipe, a terminal, a device).
int64_t PositionIn(const OpenFile& file);
// Puts the position of a regular file back at `at`.
FileStatus MoveTo(const OpenFile& file, int64_t at);
// A pipe made 1 MiB wide (the most a user may ask for unless the system
// says otherwise), so that it hands its bytes over in fewer, larger parts
// than its 64 KiB allow; anything else, or a pipe that cannot be widened,
// stays as it is.
void WidenPipe(const OpenFile& file);

}  // namespace tabrook
