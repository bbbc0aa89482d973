// What the platform sources of the file services (transfer/ and tables/) share; callers of the
// file services never need it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/replace_file.h"

namespace tpd {

// The headers keep an open file as a std::intptr_t, so that they need no system header: a HANDLE
// (a pointer) on Windows, a file descriptor on POSIX. These give it back as the system's calls take
// it.
#ifdef _WIN32
inline void* ToHandle(std::intptr_t handle) { return reinterpret_cast<void*>(handle); }
inline std::intptr_t FromHandle(void* handle) { return reinterpret_cast<std::intptr_t>(handle); }
#else
inline int Fd(std::intptr_t handle) { return static_cast<int>(handle); }
#endif

#ifdef _WIN32
// A failed call's status: the system's error (a general failure for 0), in use for a sharing or
// lock violation.
FileStatus FailedWith(unsigned long code);
// The path as a Win32 call takes it: the \\?\ (or \\?\UNC\) form of its full path once that is
// too long for the plain form. Empty for a path holding a NUL, which would make the call see
// another name.
std::wstring Win32Path(const std::u16string& path);
#else
// A failed call's status: the system's error (EIO for 0).
FileStatus FailedWith(int code);
// flock without waiting: in use when another open file of the same file holds a lock in the way
// (in this process or another).
FileStatus LockWithoutWaiting(int fd, int how);
// The path as the system takes it (UTF-8). Empty for a path holding a NUL, which would cut it
// short and name another file.
std::string NativePath(const std::u16string& path);
#endif

// Calls `attempt` again while it reports the file held by another program, for up to about a
// second in all; returns what the last call gave.
FileStatus WhileHeld(const std::function<FileStatus()>& attempt);

// The steps of a file replacement that differ between the systems; replace_file.cc holds the rest.
// Whether `target` may be replaced, and its path as the system names it (a link followed).
FileStatus ReplaceableTarget(const std::u16string& target, std::u16string& named);
// Creates the temporary file `temp` of a replacement of `target` and holds it in `handle` (left
// alone on failure); NameTaken of the status when `temp` is not ours to use.
FileStatus CreateTemporary(const std::u16string& temp, const std::u16string& target,
                           std::intptr_t& handle);
bool NameTaken(const FileStatus& status);
// The process's number, which tells the temporary files of runs apart.
long ProcessNumber();
// Removes the temporary file at `path` that an earlier replacement left, unless a live run holds
// it. Failures are ignored.
void RemoveLeftover(const std::u16string& path);

}  // namespace tpd
