// Paths as text: the separators of this machine's paths and of Windows paths, joining a folder and
// a name, the folder part of a path, the drive part of a Windows path. No file is touched here; the
// file system's services are in platform/.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tpd {

// u"\\" on Windows, u"/" elsewhere: what a run appends to the chosen folder to make `dirTxt`.
std::u16string_view PathSeparator();
// True for "\\" and "/" on Windows, "/" elsewhere.
bool IsPathSeparator(char16_t c);
// True for "\\" and "/": the separators of a Windows path, on every platform. What the dialog
// shows and the timetabler passes are Windows paths wherever the code that reads them runs.
bool IsWindowsPathSeparator(char16_t c);

// `folder` and `name` with one separator between them.
std::u16string JoinPath(const std::u16string& folder, std::u16string_view name);

// The folder part of `path`, up to and with its last separator; empty when there is none.
std::u16string FolderOf(const std::u16string& path);

// Length of the drive part of a Windows path: 2 for a drive, a letter and ":" ("C:..."); the
// length of "\\server\share" for a network share, which needs the separator after the server and
// a share name ("\\server" alone, or "\\server\", is no drive); 0 when it has neither.
std::size_t DriveLength(std::u16string_view path);

// The names of the folders of a Windows path after its drive part, in order; empty names (doubled
// or final separators) left out. Views into `path`.
std::vector<std::u16string_view> FolderNames(std::u16string_view path);

}  // namespace tpd
