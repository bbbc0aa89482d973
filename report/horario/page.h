// The timetable page: one self-contained HTML file in Spanish and UTF-8 that any browser opens
// by double-click and prints on A4 landscape, one grid per page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/horario/checks.h"
#include "report/horario/read.h"
#include "report/horario/school.h"

namespace tpd {

struct PageParts {
  const HorarioFile& file;
  const School& school;
  // Every warning, in the order the page lists them: clashes, plan, untranslated, malformed.
  const std::vector<HorarioWarning>& warnings;
  // With a comparison: the changes from the other file, named `compared`.
  const std::vector<HorarioChange>* changes = nullptr;
  std::u16string compared;
};

// What the head of the page counts, which the console's summary repeats: the grids of each kind
// and the clashes.
struct PageCounts {
  std::size_t groups = 0, teachers = 0, rooms = 0, clashes = 0;
};

// The page as UTF-8 bytes; what its head counts goes to `counts`.
std::string HorarioPage(const PageParts& parts, PageCounts& counts);

// The text as it stands in a UTF-8 page: &, <, >, " and ' as references, and the control
// characters that no page may hold as U+FFFD.
std::string Html(std::u16string_view text);

}  // namespace tpd
