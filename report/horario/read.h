// DRUV_HORARIO.TXT read back: its entries by the columns of the format, and what is wrong with
// its lines. Reading never fails: whatever the bytes, a line is an entry, a warning or both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/horario/school.h"

namespace tpd {

// One data record: a lesson or a task of a teacher at one period. Values are trimmed; `line` is
// the record's line in the file, counted from 1 with the header as line 1.
struct HorarioEntry {
  long line = 0;
  std::u16string period, day, teacher, group, task, subject, suffix, room;
};

// The task code of a lesson; any other task code is a task of the teacher's.
inline constexpr std::u16string_view kLessonTask = u"LEC";

enum class WarningKind {
  kClash,         // a teacher or a room in two places at one period
  kPlan,          // weekly hours planned against periods placed
  kUntranslated,  // a code the import could not translate, or one the DRUV files do not know
  kMalformed,     // a line that is not a record of the format, or a wrong trailer count
};

struct HorarioWarning {
  WarningKind kind = WarningKind::kMalformed;
  std::vector<long> lines;  // the lines involved, the first of them where the warning is sorted
  std::u16string text;      // Spanish, naming each line as DRUV_HORARIO.TXT:N
};

struct HorarioFile {
  std::u16string centre;  // columns 52-59 of the header
  std::u16string stamp;   // columns 60-71 of the header, ddmmyyyyhhnn
  std::vector<HorarioEntry> entries;
  std::vector<HorarioWarning> warnings;  // the malformed lines and the lines read shifted
};

// "DRUV_HORARIO.TXT:N", the place a warning names.
std::u16string Place(long line);

// A count with its words: "1 aula", "3 aulas".
std::u16string Counted(long long n, std::u16string_view one, std::u16string_view many);

// Reads the lines of the file; `school` gives the codes that decide how a line made longer by a
// value wider than its field is read.
HorarioFile ReadHorario(const std::vector<std::u16string>& lines, const School& school);

}  // namespace tpd
