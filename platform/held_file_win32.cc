/*
 * Holds a table file on Windows, where the sharing mode does the work that flock does on POSIX.
 * Open asks CreateFileW for read access, plus write access when writable, and keeps the handle
 * only for a disk file. Size and ReadAt then work through that handle until Close.
 */
#include <windows.h>

#include "platform/held_file.h"
#include "platform/file_system_platform.h"

namespace tpd {

HeldFile::~HeldFile() { Close(); }

FileStatus HeldFile::Open(const std::u16string& path, bool exclusive, bool writable) {
  Close();
  const DWORD access = GENERIC_READ | (writable ? GENERIC_WRITE : 0);
  // If a program already holds the file in a conflicting mode, CreateFileW fails at once with a
  // sharing violation, which FailedWith marks in_use; nothing waits.
  const DWORD share = exclusive ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE h = CreateFileW(Win32Path(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FailedWith(GetLastError());
  // Only files on a disk: a device (CON, NUL, COM1), a pipe or a console named like a table would
  // wait for input or be read without end.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return FailedWith(ERROR_ACCESS_DENIED);
  }
  handle_ = FromHandle(h);
  return {};
}

FileStatus HeldFile::Size(std::uint64_t& size) const {
  LARGE_INTEGER s;
  if (!GetFileSizeEx(ToHandle(handle_), &s)) return FailedWith(GetLastError());
  size = static_cast<std::uint64_t>(s.QuadPart);
  return {};
}

FileStatus HeldFile::ReadAt(std::uint64_t offset, char* out, std::size_t size,
                            std::size_t& got) const {
  got = 0;
  while (got < size) {
    OVERLAPPED at{};
    const std::uint64_t from = offset + got;
    // The 64-bit offset is split across OVERLAPPED's two halves: 4294967312 gives OffsetHigh 1 and
    // Offset 16.
    at.Offset = static_cast<DWORD>(from & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    const std::size_t left = size - got;
    // Each call asks for at most 2^30 bytes so the count fits a DWORD; a larger request takes
    // several turns of the loop.
    const DWORD want = static_cast<DWORD>(left < (1u << 30) ? left : (1u << 30));
    DWORD n = 0;
    if (!ReadFile(ToHandle(handle_), out + got, want, &n, &at)) {
      const DWORD code = GetLastError();
      // A read at an offset past the end can fail with ERROR_HANDLE_EOF instead of returning 0;
      // either way the loop ends with got short and an ok status.
      if (code == ERROR_HANDLE_EOF) break;
      return FailedWith(code);
    }
    if (n == 0) break;
    got += n;
  }
  return {};
}

void HeldFile::Close() {
  if (handle_ != kNone) CloseHandle(ToHandle(handle_));
  handle_ = kNone;
}

}  // namespace tpd
