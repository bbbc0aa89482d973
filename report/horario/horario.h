// tpdconsola horario: the DRUV_HORARIO.TXT of a folder read back, checked against the DRUV files
// beside it and shown as one printable page, before DRUV loads it. It writes the page and
// nothing else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/horario/checks.h"
#include "report/horario/page.h"
#include "report/horario/read.h"
#include "report/horario/school.h"

namespace tpd {

struct HorarioRequest {
  std::u16string folder;        // absolute: where DRUV_HORARIO.TXT and the DRUV files are
  std::u16string page;          // the page to write; empty: horario.html in the folder
  std::u16string compare_with;  // another DRUV_HORARIO.TXT to compare with; empty: none
  std::u16string table_folder;  // where the export finds an earlier run's tables (its plan)
};

struct HorarioResult {
  int status = 0;                     // 0: nothing to warn about; 1: warnings
  std::u16string page;                // where the page was written
  std::vector<std::u16string> lines;  // the summary, one line each
};

// Reads, checks, writes the page. A missing folder or file, a file that cannot be read and a page
// that cannot be written are Errors whose Spanish text names the file.
HorarioResult MakeHorarioPage(const HorarioRequest& request);

// What MakeHorarioPage makes of lines already read. `changes` point into `file` and `other`, so a
// report is moved, never copied.
struct HorarioReport {
  HorarioFile file, other;
  std::vector<HorarioWarning> warnings;  // in the order the page lists them
  std::vector<HorarioChange> changes;
  std::string page;
  PageCounts counts;  // what the head of the page counts
};
HorarioReport CheckHorario(const std::vector<std::u16string>& lines, const School& school,
                           const std::vector<std::u16string>* other_lines,
                           std::u16string_view other_name);

}  // namespace tpd
