#include "base/paths.h"

namespace tpd {

#ifdef _WIN32
std::u16string_view PathSeparator() { return u"\\"; }
bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }
#else
std::u16string_view PathSeparator() { return u"/"; }
bool IsPathSeparator(char16_t c) { return c == u'/'; }
#endif

std::u16string JoinPath(const std::u16string& folder, std::u16string_view name) {
  std::u16string path = folder;
  if (!path.empty() && !IsPathSeparator(path.back())) path += PathSeparator();
  path += name;
  return path;
}

std::u16string FolderOf(const std::u16string& path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsPathSeparator(path[i - 1])) return path.substr(0, i);
  }
  return std::u16string();
}

}  // namespace tpd
