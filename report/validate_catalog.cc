// Checks of the catalog files: subjects and activities, teachers, rooms and groups, with the
// layouts the export steps cut and the widths of the table fields they fill.
#include <unordered_map>

#include "export/short_code.h"
#include "tables/pelcarin_tables.h"
#include "report/validate_support.h"
#include "transfer/code_list.h"
#include "platform/file_system.h"
#include "base/text.h"

namespace tpd {
namespace {

// The layouts of the catalog files.
namespace subject = layouts::asignat;
namespace activity = layouts::actividades;
namespace teacher = layouts::prof;
namespace room = layouts::aulas;
namespace group = layouts::grupo;

// Codes that the look-ups of later steps and of the import match exactly: the first record of a
// code is the one found, later ones are never reached.
class FirstOfCode {
 public:
  // The line of an earlier record with this code, or 0.
  long long Earlier(const std::u16string& code, long long line_no) {
    // try_emplace keeps the line of the first call for a code. For example, Earlier("A", 3)
    // returns 0 and records 3; Earlier("A", 9) then returns 3 and leaves 3 recorded. Because line
    // numbers start at 1, 0 can stand for "no earlier record".
    const auto [it, added] = first_.try_emplace(code, line_no);
    return added ? 0 : it->second;
  }

 private:
  // Each code maps to the line of its first record.
  std::unordered_map<std::u16string, long long> first_;
};

// Admitted subjects are added to `known.subjects`, which CheckAssignments later searches. `codes`
// is shared with CheckActivityFile, so the order of the two calls decides which record keeps a
// short code.
void CheckSubjectFile(Findings& out, const std::u16string& dirTxt, ShortCodes& codes,
                      Known& known) {
  ForEachLine(out, dirTxt, subject::kFileName, [&](long long n, const std::u16string& line) {
    if (!DataRecordOrReport(out, subject::kFileName, n, line, subject::kRecordName)) return;
    CheckRecord(out, subject::kFileName, n, line, {subject::kCode, subject::kName},
                {subject::kCode, subject::kName, subject::kSuffix});
    // The long code is derived from the name, not read from a column, so its width can only be
    // checked after deriving it.
    CheckWidth(out, subject::kFileName, n, u"CODLARGO",
               SubjectLongCode(Cut(line, subject::kName)), pelcarin::asignomt::kCodLargo.width);
    const std::u16string base = Cut(line, subject::kBase);
    const std::u16string suffix = Cut(line, subject::kSuffix);
    // An empty result means the step would skip the record. WithoutSubjectCode decides which of
    // the two messages applies: no code at all, or a numbered short code that is already taken.
    if (codes.AdmitSubject(base, suffix).empty()) {
      out.Add(subject::kFileName, n, FindingKind::kPassedOver,
              WithoutSubjectCode(base, suffix)
                  ? std::u16string(u"asignatura sin código: se pasa por alto")
                  : u"asignatura " + Quote(base + suffix) +
                        u" pasada por alto: su código corto, numerado, ya estaba usado");
      return;
    }
    // emplace leaves an existing pair untouched, so a repeated code and suffix adds nothing.
    known.subjects.emplace(Stored(Cut(line, subject::kCode), subject::kCode.stored),
                           Stored(suffix, subject::kSuffix.stored));
  });
}

void CheckActivityFile(Findings& out, const std::u16string& dirTxt, ShortCodes& codes,
                       Known& known) {
  // `first` only supplies the line for the message. The decision comes from `codes`, which also
  // holds the subject codes. An activity refused for a code that a subject took therefore has
  // `earlier` 0, and its message names no line.
  FirstOfCode first;
  ForEachLine(out, dirTxt, activity::kFileName, [&](long long n, const std::u16string& line) {
    if (!DataRecordOrReport(out, activity::kFileName, n, line, activity::kRecordName)) return;
    CheckRecord(out, activity::kFileName, n, line,
                {activity::kCode, activity::kName, activity::kTask},
                {activity::kLongCode, activity::kName, activity::kTask});
    const std::u16string code = ActivityCode(line);
    const long long earlier = first.Earlier(code, n);
    if (!codes.AdmitActivity(code)) {
      out.Add(activity::kFileName, n, FindingKind::kDuplicate,
              u"código de actividad " + Quote(code) + u" ya usado" +
                  (earlier ? u" en la línea " + IntToText(earlier) : u"") +
                  u": se pasa por alto");
      return;
    }
    // Activities leave CODDRUV and CODIDIDRUV empty.
    known.subjects.emplace(u"", u"");
  });
}

}  // namespace

void CheckSubjects(Findings& out, const std::u16string& dirTxt, Known& known) {
  if (!MainInputPresent(out, dirTxt, subject::kFileName, subject::kMissing)) {
    return;
  }
  // Set only once the file is present. When it stays false, CheckAssignments neither reports
  // unknown subjects nor matches hours.
  known.subjects_known = true;
  // One list of short codes over both files, as the step keeps it.
  ShortCodes codes;
  CheckSubjectFile(out, dirTxt, codes, known);
  // Activities are checked after the subjects so that the codes the subjects took are already in
  // `codes`.
  if (FileExists(dirTxt + std::u16string(activity::kFileName))) {
    CheckActivityFile(out, dirTxt, codes, known);
  }
}

void CheckTeachers(Findings& out, const std::u16string& dirTxt) {
  if (!MainInputPresent(out, dirTxt, teacher::kFileName, teacher::kMissing)) {
    return;
  }
  // Letter case does not tell teacher codes apart, as in the step.
  CodeList written(/*sorted=*/false);
  // Runs parallel to `written`: the index IndexOf returns also picks the line of that code's first
  // record. The Add and the push_back below must stay paired.
  std::vector<long long> lines_written;
  ForEachLine(out, dirTxt, teacher::kFileName, [&](long long n, const std::u16string& line) {
    if (!DataRecordOrReport(out, teacher::kFileName, n, line, teacher::kRecordName)) return;
    CheckRecord(out, teacher::kFileName, n, line, {teacher::kCode, teacher::kName},
                {teacher::kCode, teacher::kName, teacher::kDepartment});
    const std::u16string code = Cut(line, teacher::kCode);
    const int earlier = written.IndexOf(code);
    if (earlier >= 0) {
      out.Add(teacher::kFileName, n, FindingKind::kDuplicate,
              u"código de profesor " + Quote(code) + u" ya usado en la línea " +
                  IntToText(lines_written[static_cast<size_t>(earlier)]) +
                  u": se pasa por alto");
      return;
    }
    written.Add(code);
    lines_written.push_back(n);
  });
}

void CheckRooms(Findings& out, const std::u16string& dirTxt) {
  if (!MainInputPresent(out, dirTxt, room::kFileName, room::kMissing)) {
    return;
  }
  FirstOfCode first;
  ForEachLine(out, dirTxt, room::kFileName, [&](long long n, const std::u16string& line) {
    if (!DataRecordOrReport(out, room::kFileName, n, line, room::kRecordName)) return;
    CheckRecord(out, room::kFileName, n, line, {room::kCode, room::kName}, {room::kCode});
    CheckWidth(out, room::kFileName, n, room::kName.name, RoomName(line),
               pelcarin::aulat::kNombre.width);
    // The code is cut to its stored width before comparing, so codes that differ only beyond that
    // width count as repeats.
    const std::u16string code = Stored(Cut(line, room::kCode), room::kCode.stored);
    // The record is not skipped. Each later repeat is reported and names the line of the first
    // record.
    if (const long long earlier = first.Earlier(code, n)) {
      out.Add(room::kFileName, n, FindingKind::kDuplicate,
              u"código de aula " + Quote(code) + u" repetido (línea " + IntToText(earlier) +
                  u"): el horario sólo encuentra la primera");
    }
  });
}

void CheckGroups(Findings& out, const std::u16string& dirTxt, Known& known) {
  if (!MainInputPresent(out, dirTxt, group::kFileName, group::kMissing)) {
    return;
  }
  // Set before any record is read, so a present file with no valid records still counts as known
  // and every group is then reported as missing.
  known.groups_known = true;
  FirstOfCode first;
  ForEachLine(out, dirTxt, group::kFileName, [&](long long n, const std::u16string& line) {
    if (!DataRecordOrReport(out, group::kFileName, n, line, group::kRecordName)) return;
    CheckRecord(out, group::kFileName, n, line,
                {group::kCode, group::kLevel, group::kCourse, group::kShift},
                {group::kCode, group::kLevel, group::kCourse, group::kShift});
    const std::u16string code = Stored(Cut(line, group::kCode), group::kCode.stored);
    if (const long long earlier = first.Earlier(code, n)) {
      out.Add(group::kFileName, n, FindingKind::kDuplicate,
              u"código de grupo " + Quote(code) + u" repetido (línea " + IntToText(earlier) +
                  u"): las asignaturas y el horario sólo usan el primero");
      // Returning keeps the data of the first record for the code, which is what the look-ups use.
      return;
    }
    // The order is shift, level, course. CheckAssignments copies these into the TURNO, NIVEL and
    // CURSO places of the hours key, so this order must stay.
    known.groups[code] = {Stored(Cut(line, group::kShift), group::kShift.stored),
                          Stored(GroupLevel(line), group::kLevel.stored),
                          Stored(Cut(line, group::kCourse), group::kCourse.stored)};
  });
}

}  // namespace tpd
