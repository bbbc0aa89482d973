// Any bytes as DRUV_HORARIO.TXT: the reading of its lines, every check, the comparison with the
// sample school's timetable and the page, against the sample school's DRUV files. Whatever the
// bytes, each warning names lines of the file and the page is made whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "fuzz/fuzz_support.h"
#include "report/horario/horario.h"
#include "transfer/transfer_file.h"

namespace {

const std::string kSource = TPD_FUZZ_SOURCE_DIR;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The sample school has every file, so its plan needs no table of an earlier run.
  static const tpd::School school =
      tpd::ReadSchool(tpd::FromUtf8(kSource + "/examples/escuela/"),
                      tpd::FromUtf8(kSource + "/examples/escuela/ptemp"));
  static const std::vector<std::u16string> sample =
      tpd::ReadWholeFile(tpd::FromUtf8(kSource + "/tests/timetable/data/escuela_horario.txt"));
  // Read as the command reads it: whole, from disk.
  const std::filesystem::path path = tpd::ScratchFolder() / "DRUV_HORARIO.TXT";
  tpd::WriteFile(path, tpd::Bytes(data, size));
  std::vector<std::u16string> lines;
  try {
    lines = tpd::ReadWholeFile(path.u16string());
  } catch (const tpd::Error&) {
    return 0;  // a file that does not decode is an error the command reports, never a page
  }
  const tpd::HorarioReport r = tpd::CheckHorario(lines, school, &sample, u"escuela_horario.txt");
  for (const tpd::HorarioWarning& w : r.warnings) {
    for (long line : w.lines) {
      if (line < 1 || line > static_cast<long>(lines.size()) + 1) __builtin_trap();
    }
  }
  for (const tpd::HorarioEntry& e : r.file.entries) {
    if (e.line < 1 || e.line > static_cast<long>(lines.size())) __builtin_trap();
  }
  if (r.page.size() < 8 || r.page.compare(r.page.size() - 8, 8, "</html>\n") != 0) __builtin_trap();
  return 0;
}
