/*
 * Stores estado as Transformado under Transformadores in the INI file at `path` through the
 * Windows profile API; a failed write throws an Error naming the path.
 */
#include "app/status_file.h"

#include <windows.h>

#include "base/error.h"
#include "base/text.h"
#include "platform/wide_text.h"

namespace tpd {

void WriteStatusFile(const std::u16string& path, int estado) {
  const std::u16string value = IntToText(estado);
  const BOOL written = WritePrivateProfileStringW(
      L"Transformadores", L"Transformado", AsWide(value.c_str()), AsWide(path.c_str()));
  if (!written) throw Error(Subst(u"Unable to write to %s", {path}));
}

}  // namespace tpd
