#include "engine/app/raise_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {
std::filesystem::path fifoIn(const std::filesystem::path& folder) { return folder / "raise.fifo"; }
}  // namespace

RaiseChannel::~RaiseChannel() {
  if (fd_ >= 0) ::close(fd_);
}

bool RaiseChannel::listen(const std::filesystem::path& folder) {
  const std::filesystem::path fifo = fifoIn(folder);
  if (::mkfifo(fifo.c_str(), 0600) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(fifo.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) return false;  // something else has the name
  // Opened for reading and writing, so that it never reads as ended while
  // no second start has it open.
  fd_ = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  return fd_ >= 0;
}

bool RaiseChannel::asked() {
  if (fd_ < 0) return false;
  bool any = false;
  char buf[64];
  while (::read(fd_, buf, sizeof buf) > 0) any = true;
  return any;
}

bool RaiseChannel::ask(const std::filesystem::path& folder) {
  // Without a reader, opening for writing without waiting fails (ENXIO);
  // anything but a FIFO under the name is left alone.
  const int fd = ::open(fifoIn(folder).c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
    ::close(fd);
    return false;
  }
  const char raise = 'r';
  const bool sent = ::write(fd, &raise, 1) == 1;
  ::close(fd);
  return sent;
}

}  // namespace engine
