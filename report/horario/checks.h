// The checks of a timetable read back from DRUV_HORARIO.TXT: pure functions over its entries.
#pragma once

#include <string>
#include <vector>

#include "report/horario/read.h"
#include "report/horario/school.h"

namespace tpd {

// A task of a teacher's that is no lesson and has no group or no subject: a guard, a meeting, a
// group's tutorial. Its empty group or subject is no fault, and it shares no room.
bool IsDuty(const HorarioEntry& e);

// An entry with a period code and a day of the week has a cell in the grids; the others are
// listed as untranslated only.
bool Placeable(const HorarioEntry& e);

// What an entry teaches: the subject with its suffix, or the task when it has no subject.
std::u16string What(const HorarioEntry& e);

// A teacher in two places at one period (another room, or another subject or task), and a room
// holding at one period lessons of different subjects for different groups. Blank rooms, and
// entries without a period code, take part in none.
std::vector<HorarioWarning> Clashes(const std::vector<HorarioEntry>& entries);

// Per line, what the import could not translate (an empty period code, a lesson without its
// subject) and the codes that the DRUV files in the folder do not know.
std::vector<HorarioWarning> Untranslated(const std::vector<HorarioEntry>& entries,
                                         const School& school);

// For each group and subject with its suffix, the weekly hours planned against the periods
// placed (a lesson placed twice at one period, as two teachers teach it, is one period). They
// agree when the hours, rounded down or up, are the periods.
std::vector<HorarioWarning> PlannedAgainstPlaced(const std::vector<HorarioEntry>& entries,
                                                 const std::vector<Planned>& planned);

// A lesson of the other file that this one lacks (removed), one of this file that the other lacks
// (added), or one whose teacher, group and subject are at another period or room (moved).
struct HorarioChange {
  enum class Kind { kAdded, kRemoved, kMoved };
  Kind kind = Kind::kAdded;
  const HorarioEntry* before = nullptr;  // in the other file
  const HorarioEntry* after = nullptr;   // in this one
};
// Moved and added in the order of this file's lines, then removed in the other's.
std::vector<HorarioChange> Compare(const std::vector<HorarioEntry>& before,
                                   const std::vector<HorarioEntry>& after);

}  // namespace tpd
