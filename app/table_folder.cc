/*
 * Places the PTEMP tables at the root of the chosen folder's drive: C:\Escuela gives C:\PTEMP, and
 * \\srv\sh\x gives \\srv\sh\PTEMP.
 */
#include "app/table_folder.h"

#include "base/paths.h"

namespace tpd {

std::u16string TableFolderFor(const std::u16string& chosen_folder) {
  const std::size_t drive = DriveLength(chosen_folder);
  if (drive > 0) return chosen_folder.substr(0, drive) + u"\\PTEMP";
  return std::u16string(PathSeparator()) + u"PTEMP";
}

}  // namespace tpd
