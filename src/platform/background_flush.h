#pragma once
// Flushing a file that is being written to disk on a thread of its own, so
// that the disk's flush goes on while the run writes the rest of the file
// instead of all of it waiting for the end. One flush at a time; a request
// made while one is on its way is dropped, since that one or the final
// flush takes the bytes along.

namespace tabrook {

// Asks for the data written to fd so far to be flushed (fdatasync) in the
// background.
void FlushInBackground(int fd);

// Waits until no background flush of fd is on its way. Gives the error
// number of a background flush of fd that failed since the last call, so
// that it is not lost: 0 when none did.
int WaitForBackgroundFlush(int fd);

}  // namespace tabrook
