/*
 * Finds what is wrong or changed in a timetable's entries and puts it into Spanish warning texts
 * that carry the lines they concern. Clashes groups entries into runs of a shared key through Runs
 * and tests each run with Varies. Untranslated looks each entry's codes up in the school's tables.
 * PlannedAgainstPlaced tallies placed periods per group, subject and suffix against the planned
 * hours, and Compare pairs the entries of two files. Each check takes the entries and returns a
 * new vector, with no state kept between calls.
 */
#include "report/horario/checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

#include "base/text.h"
#include "timetable/horario_record.h"
#include "transfer/record_layouts.h"

namespace tpd {
namespace {

using Entries = std::vector<const HorarioEntry*>;

// The entries that `keep` keeps, in runs of equal `key` (a tuple of the entry's fields); each run
// in line order.
template <typename Key, typename Keep>
std::vector<Entries> Runs(const std::vector<HorarioEntry>& entries, Key key, Keep keep) {
  // These are pointers into `entries`, so the runs hold only while that vector is alive and
  // unchanged.
  Entries kept;
  for (const HorarioEntry& e : entries) {
    if (keep(e)) kept.push_back(&e);
  }
  // A stable sort leaves entries of equal key in their input order; the keys are tuples of
  // references, compared field by field, so no field is copied.
  std::stable_sort(kept.begin(), kept.end(),
                   [&](const HorarioEntry* a, const HorarioEntry* b) { return key(*a) < key(*b); });
  std::vector<Entries> runs;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // A run starts at the first entry and wherever the key differs from the one before; with
    // nothing kept the result is empty.
    if (i == 0 || key(*kept[i]) != key(*kept[i - 1])) runs.emplace_back();
    runs.back().push_back(kept[i]);
  }
  return runs;
}

// Whether `field` takes more than one value over the run.
template <typename Field>
bool Varies(const Entries& run, Field field) {
  // Each value is compared with the first. An empty run never enters the loop and so never varies,
  // which lets Clashes pass a run whose rooms are all blank.
  for (const HorarioEntry* e : run) {
    if (field(*e) != field(*run[0])) return true;
  }
  return false;
}

std::u16string DayName(std::u16string_view letter) {
  const int day = DayIndex(letter);
  if (day >= 0) return std::u16string(kDayNames[day]);
  // A letter DayIndex does not know is shown as given: Q gives día «Q».
  return u"día «" + std::u16string(letter) + u"»";
}

// "el Lunes, periodo 0001"
std::u16string When(const HorarioEntry& e) {
  return u"el " + DayName(e.day) + u", periodo " + e.period;
}

// What a clash says of each of its lines: the line and the codes that tell them apart.
std::u16string Listing(const Entries& run) {
  std::u16string text;
  for (const HorarioEntry* e : run) {
    // The first line is led by a colon and the rest by semicolons, so the list follows the clash
    // sentence directly; an empty group, teacher or room is spelled out instead of left blank.
    text += (text.empty() ? u": " : u"; ") + Place(e->line) + u" (" + What(*e) + u", " +
            (e->group.empty() ? u"sin grupo" : e->group) + u", " +
            (e->teacher.empty() ? u"sin profesor" : e->teacher) + u", " +
            (e->room.empty() ? u"sin aula" : e->room) + u")";
  }
  return text;
}

std::vector<long> LinesOf(const Entries& run) {
  std::vector<long> lines;
  for (const HorarioEntry* e : run) lines.push_back(e->line);
  return lines;
}

// Weekly hours as a school writes them: "4", "2,5".
std::u16string Hours(double hours) {
  // Rounded to hundredths first, so 2.499999 becomes 250. The whole part is written, then any
  // non-zero rest as its tens digit and a units digit only if non-zero: 250 gives «2,5», 225 gives
  // «2,25», 205 gives «2,05».
  const long long hundredths = std::llround(hours * 100);
  std::u16string text = IntToText(hundredths / 100);
  if (const long long rest = hundredths % 100; rest != 0) {
    text += u"," + IntToText(rest / 10) + (rest % 10 ? IntToText(rest % 10) : u"");
  }
  return text;
}

// "1 hora planeada", "2,5 horas planeadas".
std::u16string PlannedHours(double hours) {
  const std::u16string text = Hours(hours);
  // Singular only when the rounded text is exactly «1», so 1.001 gives «1 hora planeada» and 0
  // gives «0 horas planeadas».
  return text + (text == u"1" ? u" hora planeada" : u" horas planeadas");
}

std::u16string PlacedPeriods(std::size_t periods) {
  return Counted(static_cast<long long>(periods), u"periodo puesto", u"periodos puestos");
}

}  // namespace

bool IsDuty(const HorarioEntry& e) {
  // A lesson task is never a duty, whatever it lacks.
  return e.task != kLessonTask && (e.group.empty() || e.subject.empty());
}

bool Placeable(const HorarioEntry& e) { return !e.period.empty() && DayIndex(e.day) >= 0; }

std::u16string What(const HorarioEntry& e) {
  if (e.subject.empty()) return e.task;
  return e.suffix.empty() ? e.subject : e.subject + u" " + e.suffix;
}

std::vector<HorarioWarning> Clashes(const std::vector<HorarioEntry>& entries) {
  std::vector<HorarioWarning> out;
  // Keys for Varies. What an entry teaches counts task, subject and suffix together.
  auto what = [](const HorarioEntry& e) { return std::tie(e.task, e.subject, e.suffix); };
  auto room = [](const HorarioEntry& e) { return std::tie(e.room); };
  auto group = [](const HorarioEntry& e) { return std::tie(e.group); };

  // Runs of one teacher at one day and period. Entries without a period or teacher are left out,
  // and a run of one entry never varies, so neither gives a warning.
  for (const Entries& run : Runs(
           entries, [](const HorarioEntry& e) { return std::tie(e.day, e.period, e.teacher); },
           [](const HorarioEntry& e) { return !e.period.empty() && !e.teacher.empty(); })) {
    Entries in_rooms;  // a blank room is anywhere
    for (const HorarioEntry* e : run) {
      if (!e->room.empty()) in_rooms.push_back(e);
    }
    // A clash when the teaching differs or two non-blank rooms differ: a teacher at L 0001 with
    // one subject in room A and in room B clashes, in room A and a blank room does not.
    if (Varies(run, what) || Varies(in_rooms, room)) {
      // The warning lists every line of the run and takes the teacher and time from its first
      // entry.
      out.push_back({WarningKind::kClash, LinesOf(run),
                     u"el profesor " + run[0]->teacher + u" está en dos sitios " + When(*run[0]) +
                         Listing(run)});
    }
  }
  // Lessons of one subject for several groups are one joint lesson, and several subjects for one
  // group share its room: only different subjects for different groups clash.
  for (const Entries& run : Runs(
           entries, [](const HorarioEntry& e) { return std::tie(e.day, e.period, e.room); },
           [](const HorarioEntry& e) {
             // Duties share no room, so they are kept out of the room runs.
             return !e.period.empty() && !e.room.empty() && !IsDuty(e);
           })) {
    // The two tests are over the whole run, each on its own: subject A for group 1 and B for group
    // 2 clash, A for groups 1 and 2 do not, and A for 1, A for 2 and B for 1 clash too, as both
    // vary.
    if (Varies(run, what) && Varies(run, group)) {
      out.push_back({WarningKind::kClash, LinesOf(run),
                     u"el aula " + run[0]->room +
                         u" tiene a la vez clases distintas de grupos distintos " + When(*run[0]) +
                         Listing(run)});
    }
  }
  return out;
}

std::vector<HorarioWarning> Untranslated(const std::vector<HorarioEntry>& entries,
                                         const School& school) {
  std::vector<HorarioWarning> out;
  for (const HorarioEntry& e : entries) {
    std::vector<std::u16string> faults;
    // A fault only for a non-empty code that `codes` does not know; an empty code is no fault
    // here.
    auto unknown = [&](const CodeNames& codes, const std::u16string& code, std::u16string_view what,
                       std::u16string_view file) {
      if (!code.empty() && codes.Unknown(code)) {
        faults.push_back(std::u16string(what) + u" «" + code + u"», que " + std::u16string(file) +
                         u" no tiene");
      }
    };
    // An empty period is its own fault and the session table is then not consulted; that table is
    // checked only when the school has it.
    if (e.period.empty()) {
      faults.push_back(u"sin periodo: Pelcarin lo puso en un día y hora que DIASHORAST no tiene");
    } else if (school.sessions_present && !school.sessions.count(e.period)) {
      faults.push_back(u"el periodo «" + e.period + u"», que druv_sesiones.txt no tiene");
    }
    if (DayIndex(e.day) < 0) {
      faults.push_back(u"el día «" + e.day + u"», que no es L, M, X, J, V, S ni D");
    }
    unknown(school.groups, e.group, u"el grupo", u"druv_grupo.txt");
    unknown(school.rooms, e.room, u"el aula", u"druv_aulas.txt");
    // At most one subject fault per entry: a missing subject matters only for a lesson, an unknown
    // subject hides its suffix, and the subject with its suffix is looked up only once the subject
    // is known.
    if (e.subject.empty()) {
      if (e.task == kLessonTask) {
        faults.push_back(u"una clase sin asignatura: su código no estaba en ASIGNOMT");
      }
    } else if (school.subjects.Unknown(e.subject)) {
      unknown(school.subjects, e.subject, u"la asignatura", u"druv_asignat.txt");
    } else if (school.subject_keys.Unknown(SubjectKey(e.subject, e.suffix))) {
      faults.push_back(u"la asignatura " + e.subject + u" con el sufijo «" + e.suffix +
                       u"», que druv_asignat.txt no tiene");
    }
    // Entries without faults give no warning; the rest give one each, their faults joined by
    // semicolons after the line's place.
    if (faults.empty()) continue;
    std::u16string text = Place(e.line) + u": ";
    for (std::size_t i = 0; i < faults.size(); ++i) text += (i ? u"; " : u"") + faults[i];
    out.push_back({WarningKind::kUntranslated, {e.line}, std::move(text)});
  }
  return out;
}

std::vector<HorarioWarning> PlannedAgainstPlaced(const std::vector<HorarioEntry>& entries,
                                                 const std::vector<Planned>& planned) {
  struct Tally {
    std::u16string group, what;
    double hours = 0;
    bool is_planned = false;
    std::set<std::pair<std::u16string, std::u16string>> periods;  // day and period code
    std::vector<long> lines;
  };
  // A std::map, so tallies, and the warnings made from them, come in the order of group, then
  // subject, then suffix.
  std::map<std::array<std::u16string, 3>, Tally> by_key;  // by group, subject and suffix
  for (const Planned& p : planned) {
    Tally& t = by_key[{p.group, p.subject, p.suffix}];
    if (t.is_planned) continue;  // a repeated assignment plans the same hours
    t.group = p.group;
    t.what = p.suffix.empty() ? p.subject : p.subject + u" " + p.suffix;
    t.hours = p.hours;
    t.is_planned = true;
  }
  for (const HorarioEntry& e : entries) {
    // Only lessons with both subject and group count as placed. A key with no plan gets its tally
    // made here.
    if (e.task != kLessonTask || e.subject.empty() || e.group.empty()) continue;
    Tally& t = by_key[{e.group, e.subject, e.suffix}];
    t.group = e.group;
    t.what = What(e);
    // A set of day and period, so entries at one period count once: two teachers at L 0001 and one
    // at M 0002 give two periods.
    t.periods.insert({e.day, e.period});
    t.lines.push_back(e.line);
  }
  // A group with no lesson placed at all is one warning, with the subjects it would have.
  std::set<std::u16string> placed_groups;
  // Worked out before any warning, as whether a group has anything placed decides how each of its
  // planned tallies is reported.
  for (const auto& [key, t] : by_key) {
    if (!t.lines.empty()) placed_groups.insert(t.group);
  }
  std::map<std::u16string, std::pair<double, std::u16string>> unplaced_groups;
  std::vector<HorarioWarning> out;
  for (const auto& [key, t] : by_key) {
    const std::u16string head = t.group + u" " + t.what + u": ";
    const double placed = static_cast<double>(t.periods.size());
    // Not planned means the tally came from entries alone, so it has at least one line and
    // lines[0] exists.
    if (!t.is_planned) {
      out.push_back({WarningKind::kPlan, t.lines,
                     Place(t.lines[0]) + u": " + head + PlacedPeriods(t.periods.size()) +
                         u" y ninguna hora planeada"});
    } else if (!placed_groups.count(t.group)) {
      // A planned subject of a group with nothing placed joins that group's single warning, adding
      // its hours and naming its subject in key order.
      auto& [hours, subjects] = unplaced_groups[t.group];
      hours += t.hours;
      subjects += (subjects.empty() ? u"" : u", ") + t.what;
    } else if (t.lines.empty()) {
      out.push_back({WarningKind::kPlan,
                     {},
                     std::u16string(kHorarioName) + u": " + head + PlannedHours(t.hours) +
                         u" y ningún periodo puesto"});
    } else if (placed != std::floor(t.hours) && placed != std::ceil(t.hours)) {
      out.push_back({WarningKind::kPlan, t.lines,
                     Place(t.lines[0]) + u": " + head + PlannedHours(t.hours) + u" y " +
                         PlacedPeriods(t.periods.size())});
    }
  }
  for (const auto& [group, planned] : unplaced_groups) {
    // After the per-subject warnings, one per group in group order, with no line, as the group has
    // none placed.
    out.push_back({WarningKind::kPlan,
                   {},
                   std::u16string(kHorarioName) + u": el grupo " + group + u" tiene " +
                       PlannedHours(planned.first) + u" y ningún periodo puesto (" +
                       planned.second + u")"});
  }
  return out;
}

std::vector<HorarioChange> Compare(const std::vector<HorarioEntry>& before,
                                   const std::vector<HorarioEntry>& after) {
  using Lesson = std::array<std::u16string, 5>;
  // Two entries are one lesson when teacher, group, task, subject and suffix agree; whole adds
  // day, period and room.
  auto lesson = [](const HorarioEntry& e) {
    return Lesson{e.teacher, e.group, e.task, e.subject, e.suffix};
  };
  auto whole = [&](const HorarioEntry& e) {
    return std::pair{lesson(e), std::array<std::u16string, 3>{e.day, e.period, e.room}};
  };
  // Lines the same in both files are no change; of the rest, a lesson of the other file with the
  // same teacher, group and subject as one of this file moved to it, in the order of the lines.
  std::map<std::pair<Lesson, std::array<std::u16string, 3>>, std::deque<const HorarioEntry*>> same;
  std::map<Lesson, std::deque<const HorarioEntry*>> moved;
  // Entries of the before file with the same whole key, queued in line order.
  for (const HorarioEntry& e : before) same[whole(e)].push_back(&e);
  std::vector<const HorarioEntry*> left;
  for (const HorarioEntry& e : after) {
    // Each after-entry takes up the first unused identical before-entry, if there is one, and is
    // otherwise left for pairing; operator[] makes an empty queue for a new key, which counts as
    // no match.
    std::deque<const HorarioEntry*>& match = same[whole(e)];
    if (match.empty()) {
      left.push_back(&e);
    } else {
      match.pop_front();
    }
  }
  for (const HorarioEntry& e : before) {
    std::deque<const HorarioEntry*>& match = same[whole(e)];
    if (!match.empty() && match.front() == &e) {
      match.pop_front();
      moved[lesson(e)].push_back(&e);
    }
  }
  std::vector<HorarioChange> out;
  // Each left after-entry, in line order, is a move from the earliest unpaired before-entry of its
  // lesson, or else an addition.
  for (const HorarioEntry* e : left) {
    std::deque<const HorarioEntry*>& from = moved[lesson(*e)];
    if (from.empty()) {
      out.push_back({HorarioChange::Kind::kAdded, nullptr, e});
    } else {
      out.push_back({HorarioChange::Kind::kMoved, from.front(), e});
      from.pop_front();
    }
  }
  std::vector<const HorarioEntry*> removed;
  // Whatever no after-entry paired with was removed; gathered across lessons and sorted by line
  // into the before file's order.
  for (const auto& [key, rest] : moved) removed.insert(removed.end(), rest.begin(), rest.end());
  std::sort(removed.begin(), removed.end(),
            [](const HorarioEntry* a, const HorarioEntry* b) { return a->line < b->line; });
  for (const HorarioEntry* e : removed) out.push_back({HorarioChange::Kind::kRemoved, e, nullptr});
  return out;
}

}  // namespace tpd
