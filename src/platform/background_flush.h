#pragma once
// Setting the disk writing a file that is being written, on a thread of its
// own, so that the disk writes while the run writes the rest of the file
// instead of all of it waiting for the final flush. One request at a time;
// a request made while one is on its way is dropped, since the next one or
// the final flush takes the bytes along.

#include "platform/file_system.h"

namespace tabrook {

// Asks for the data written to fd so far to be written to disk in the
// background (sync_file_range: the disk is not made to empty its cache, so
// the final fsync still makes the file durable).
void FlushInBackground(int fd);

// Waits until no background request of the file is on its way. Fails (as a
// sync of the file) when a background request of it failed since the last
// call, so that the error is not lost; never for a descriptor of no disk
// file, a pipe or a device, which has nothing to write back.
FileStatus WaitForBackgroundFlush(const OpenFile& file);

}  // namespace tabrook
