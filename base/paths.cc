/*
 * Splits and joins path texts: the machine's separator for joining and for folder parts, and the
 * Windows rules for drives and folder names on every platform.
 */
#include "base/paths.h"

namespace tpd {

bool IsWindowsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

#ifdef _WIN32
std::u16string_view PathSeparator() { return u"\\"; }
bool IsPathSeparator(char16_t c) { return IsWindowsPathSeparator(c); }
#else
std::u16string_view PathSeparator() { return u"/"; }
bool IsPathSeparator(char16_t c) { return c == u'/'; }
#endif

std::u16string JoinPath(const std::u16string& folder, std::u16string_view name) {
  std::u16string path = folder;
  // An empty folder gives the name alone, and a folder already ending in a separator gets no
  // second one.
  if (!path.empty() && !IsPathSeparator(path.back())) path += PathSeparator();
  path += name;
  return path;
}

std::u16string FolderOf(const std::u16string& path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    // For a/b/c.txt this returns a/b/, keeping the separator.
    if (IsPathSeparator(path[i - 1])) return path.substr(0, i);
  }
  return std::u16string();
}

std::size_t DriveLength(std::u16string_view path) {
  const auto is_letter = [](char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  };
  // Only the first two characters are checked, so C: and C:x both give 2.
  if (path.size() >= 2 && is_letter(path[0]) && path[1] == u':') return 2;
  if (path.size() < 2 || !IsWindowsPathSeparator(path[0]) || !IsWindowsPathSeparator(path[1])) {
    return 0;
  }
  // \\server\share: the end of each name is the next separator or the end of the path.
  const auto name_end = [&](std::size_t from) {
    while (from < path.size() && !IsWindowsPathSeparator(path[from])) ++from;
    return from;
  };
  const std::size_t server_end = name_end(2);
  if (server_end == path.size()) return 0;
  const std::size_t share_end = name_end(server_end + 1);
  return share_end > server_end + 1 ? share_end : 0;
}

std::vector<std::u16string_view> FolderNames(std::u16string_view path) {
  std::vector<std::u16string_view> names;
  std::size_t start = DriveLength(path);
  for (std::size_t i = start; i <= path.size(); ++i) {
    if (i == path.size() || IsWindowsPathSeparator(path[i])) {
      if (i > start) names.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return names;
}

}  // namespace tpd
