// Paths as text: the separator of this machine's paths, joining a folder and a name, the folder
// part of a path. No file is touched here; the file system's services are in platform/.
#pragma once

#include <string>
#include <string_view>

namespace tpd {

// u"\\" on Windows, u"/" elsewhere: what a run appends to the chosen folder to make `dirTxt`.
std::u16string_view PathSeparator();
// True for "\\" and "/" on Windows, "/" elsewhere.
bool IsPathSeparator(char16_t c);

// `folder` and `name` with one separator between them.
std::u16string JoinPath(const std::u16string& folder, std::u16string_view name);

// The folder part of `path`, up to and with its last separator; empty when there is none.
std::u16string FolderOf(const std::u16string& path);

}  // namespace tpd
