/*
 * Holds a table file on POSIX. Open refuses anything but a plain file, then takes a shared or
 * exclusive flock without waiting, and only then keeps the descriptor. Size and ReadAt work
 * through that descriptor until Close.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/held_file.h"
#include "platform/file_system_platform.h"

namespace tpd {

HeldFile::~HeldFile() { Close(); }

FileStatus HeldFile::Open(const std::u16string& path, bool exclusive, bool writable) {
  // Any file held before is let go first, so a failed Open leaves the object holding nothing.
  Close();
  // O_NONBLOCK, and only plain files: a pipe or a device named like a table would otherwise wait
  // for a writer, or be read without end.
  const int fd =
      ::open(NativePath(path).c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FailedWith(errno);
  struct stat st;
  if (fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    return FailedWith(S_ISDIR(st.st_mode) ? EISDIR : EACCES);
  }
  // A lock held through another open file comes back at once with in_use set rather than being
  // waited for, and the descriptor is then closed so no unlocked handle stays.
  FileStatus s = LockWithoutWaiting(fd, exclusive ? LOCK_EX : LOCK_SH);
  if (!s.ok()) {
    ::close(fd);
    return s;
  }
  handle_ = fd;
  return {};
}

FileStatus HeldFile::Size(std::uint64_t& size) const {
  struct stat st;
  if (fstat(Fd(handle_), &st) != 0) return FailedWith(errno);
  size = static_cast<std::uint64_t>(st.st_size);
  return {};
}

FileStatus HeldFile::ReadAt(std::uint64_t offset, char* out, std::size_t size,
                            std::size_t& got) const {
  got = 0;
  while (got < size) {
    // pread leaves the file position alone, so reads at any offset need no seek; after a short
    // read, the loop goes on from where it stopped.
    const ssize_t n = pread(Fd(handle_), out + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return FailedWith(errno);
    }
    // Zero bytes marks the end of the file: got stays short of size and the status is still ok.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return {};
}

void HeldFile::Close() {
  if (handle_ != kNone) ::close(Fd(handle_));
  handle_ = kNone;
}

}  // namespace tpd
