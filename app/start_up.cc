/*
 * Reads the timetabler's two-word command line into a StartUp and places the status file beside
 * the program file.
 */
#include "app/start_up.h"

#include "base/paths.h"
#include "base/text.h"

namespace tpd {
namespace {

constexpr int kParameterModeCount = 2;  // the timetabler always passes the run and one more word
constexpr std::u16string_view kStatusFileName = u"Pelcarin.ini";

}  // namespace

StartUp ReadParameters(const std::vector<std::u16string>& params) {
  StartUp start;
  // Any other count leaves the StartUp as default-constructed.
  if (params.size() != kParameterModeCount) return start;
  start.numParam = kParameterModeCount;
  // Only ASCII letters are folded, so EXPORTAR matches; any other word still sets numParam but
  // leaves panels unchanged.
  const std::u16string run = LowerAscii(params[0]);
  if (run == u"importar") start.panels = PanelChoice::kImportOnly;
  if (run == u"exportar") start.panels = PanelChoice::kExportOnly;
  return start;
}

std::u16string StatusFilePath(std::u16string_view program_file) {
  size_t end = program_file.size();
  while (end > 0 && !IsWindowsPathSeparator(program_file[end - 1])) --end;
  return std::u16string(program_file.substr(0, end)) + std::u16string(kStatusFileName);
}

}  // namespace tpd
