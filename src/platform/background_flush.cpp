#include "platform/background_flush.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tabrook {

namespace {

class Flusher {
 public:
  ~Flusher() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Request(int fd) {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0 || stop_) return;
    fd_ = fd;
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    wake_.notify_all();
  }

  int Wait(int fd) {
    if (fd < 0) return 0;
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return fd_ != fd; });
    if (failed_fd_ != fd) return 0;
    failed_fd_ = -1;
    return error_;
  }

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || fd_ >= 0; });
      if (fd_ < 0) return;  // stopping, nothing asked
      const int fd = fd_;
      lock.unlock();
      // The disk is set writing what is not on its way yet, the whole file
      // long; nothing here waits for it, nor makes the disk empty its cache
      // (fdatasync would, again and again): the final flush does that once.
      int rc;
      do rc = ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      while (rc != 0 && errno == EINTR);
      const int error = rc == 0 || errno == ESPIPE || errno == EINVAL ? 0 : errno;
      lock.lock();
      if (error != 0) {
        failed_fd_ = fd;
        error_ = error;
      }
      fd_ = -1;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::thread thread_;
  int fd_ = -1;         // the file being flushed or about to be; -1 for none
  int failed_fd_ = -1;  // the file whose background flush failed, with error_
  int error_ = 0;
  bool stop_ = false;
};

Flusher& TheFlusher() {
  static Flusher flusher;
  return flusher;
}

}  // namespace

void FlushInBackground(int fd) {
  TheFlusher().Request(fd);
}

FileStatus WaitForBackgroundFlush(const OpenFile& file) {
  const int error = TheFlusher().Wait(file.fd);
  return error == 0 ? FileStatus{} : FileFailure(error, FileCall::kSync, file.path);
}

}  // namespace tabrook
