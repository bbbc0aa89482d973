// Step 5: subject-group assignments into ASIGT, completed with the group's data from GRUPOST and
// the weekly hours of druv_asignatcurso.txt.
//
// Every look-up takes the first match in table or file order: the subject and the group data
// through Locate, the hours through a map from the five match values to the first hours record
// that has them, so the step grows linearly with its inputs and still finds what a search from
// the first row or line would find.
#include <array>
#include <unordered_map>
#include <vector>

#include "export/lesson_pattern.h"
#include "export/step_common.h"
#include "transfer/Clipper.h"
#include "base/error.h"
#include "platform/file_system.h"
#include "base/text.h"
#include "transfer/transfer_file.h"

namespace tpd {
namespace {

// The assignments file and the file of their weekly hours; the table the step builds and the two
// it reads.
namespace assignment = layouts::asignatgrupo;
namespace weekly_hours = layouts::asignatcurso;
namespace out = pelcarin::asigt;
namespace asignomt = pelcarin::asignomt;
namespace grupost = pelcarin::grupost;

// Every assignment is a lesson task.
constexpr std::u16string_view kLessonTask = u"*LEC";

// The fields of ASIGT that the step writes and reads back.
struct Fields {
  explicit Fields(const Table& t)
      : casig(t.FieldNamed(out::kCAsig.name)),
        cgrup(t.FieldNamed(out::kCGrup.name)),
        ctarea(t.FieldNamed(out::kCTarea.name)),
        group_data{t.FieldNamed(out::kTurno.name), t.FieldNamed(out::kNivel.name),
                   t.FieldNamed(out::kCurso.name), t.FieldNamed(out::kGrupo.name)},
        horas(t.FieldNamed(out::kHoras.name)),
        sesiones(t.FieldNamed(out::kSesiones.name)),
        casig_druv(t.FieldNamed(out::kCAsigDruv.name)),
        cod_idi_druv(t.FieldNamed(out::kCodIdiDruv.name)) {}
  Table::Field casig, cgrup, ctarea;
  std::array<Table::Field, 4> group_data;  // TURNO, NIVEL, CURSO, GRUPO, as GRUPOST names them
  Table::Field horas, sesiones, casig_druv, cod_idi_druv;
};

// For a dry run: the line of the assignments file that each ASIGT row came from, in row order.
using RowLines = std::vector<long long>;

// The assignments: one ASIGT row per assignment whose subject and suffix name an ASIGNOMT row.
void AddAssignments(const ExportContext& ctx, LineReader& input, Table& subjects, Table& asigt,
                    const Fields& f, RowLines& row_lines) {
  const Table::Field key[] = {subjects.FieldNamed(asignomt::kCodDruv.name),
                              subjects.FieldNamed(asignomt::kCodIdiDruv.name)};
  const Table::Field cod = subjects.FieldNamed(asignomt::kCod.name);
  std::u16string line, code;  // memory that serves again for line after line
  for (long long n = 1; !input.AtEnd(); ++n) {
    input.ReadLine(line);
    WatchAt(ctx, assignment::kFileName, n);
    if (!IsDataRecord(line, assignment::kRecordName)) {
      CountNonDataLine(ctx, out::kName, assignment::kRecordName, line);
      continue;
    }
    CheckReach(ctx, line, {assignment::kGroup, assignment::kSubject});
    const std::u16string_view subject = CutView(line, assignment::kSubject);
    const std::u16string_view suffix = CutView(line, assignment::kSuffix);
    if (!subjects.Locate(key, {subject, suffix})) {
      CountPassedOver(ctx.counters, out::kName, PassedOver::kSubjectNotFound);
      if (ctx.watch) {
        ctx.watch->Report(FindingKind::kNotFound,
                          u"la asignatura " + Quote(subject) + u" con sufijo " + Quote(suffix) +
                              u" no estará en ASIGNOMT: la asignatura de grupo se pasa por alto");
      }
      continue;
    }
    subjects.AsText(cod, code);
    asigt.Append();
    SetTextChecked(ctx, asigt, f.cgrup, out::kCGrup, CutView(line, assignment::kGroup));
    SetTextChecked(ctx, asigt, f.cod_idi_druv, out::kCodIdiDruv, suffix);
    asigt.SetText(f.casig, code);
    asigt.SetText(f.ctarea, kLessonTask);
    // The row found holds the subject code whole: Locate matches whole values.
    asigt.SetText(f.casig_druv, subject);
    asigt.Post();
    CountRow(ctx.counters, out::kName);
    if (ctx.watch) row_lines.push_back(n);
  }
}

// The group data of each row from the first GRUPOST row of its group.
void AddGroupData(const ExportContext& ctx, Table& asigt, const Fields& f,
                  const RowLines& row_lines) {
  WatchAt(ctx, assignment::kFileName, 0);
  Table groups(ctx.table_folder, std::u16string(grupost::kName), {}, ctx.dry);
  groups.Open(Share::kShared, Access::kReadOnly);
  const Table::Field key[] = {groups.FieldNamed(grupost::kAbrev.name)};
  const std::array<Table::Field, 4> group_data = {
      groups.FieldNamed(grupost::kTurno.name), groups.FieldNamed(grupost::kNivel.name),
      groups.FieldNamed(grupost::kCurso.name), groups.FieldNamed(grupost::kGrupo.name)};
  std::u16string group, value;  // memory that serves again for row after row
  std::size_t row = 0;
  for (asigt.First(); !asigt.Eof(); asigt.Next(), ++row) {
    asigt.AsText(f.cgrup, group);
    if (!groups.Locate(key, {group})) {
      CountPassedOver(ctx.counters, out::kName, PassedOver::kGroupNotFound);
      if (ctx.watch) {
        ctx.watch->At(assignment::kFileName, row_lines[row]);
        ctx.watch->Report(FindingKind::kNotFound,
                          u"el grupo " + Quote(group) +
                              u" no estará en GRUPOST: queda sin turno, nivel, curso ni grupo");
      }
      continue;
    }
    asigt.Edit();
    for (std::size_t i = 0; i < group_data.size(); ++i) {
      groups.AsText(group_data[i], value);
      asigt.SetText(f.group_data[i], value);
    }
    asigt.Post();
  }
  groups.Close();
}

// An hours record: its hours column, its line, and whether a row took its hours.
struct HoursRecord {
  std::u16string hours;
  long long line;
  bool used = false;
};

// The weekly hours of each row from the first data record that matches its five values; a row
// that none matches gets one hour in one lesson.
void AddHours(const ExportContext& ctx, const std::u16string& path, Table& asigt,
              const Fields& f, const RowLines& row_lines) {
  // The first data record of each five match values, in the order of weekly_hours::kMatch.
  std::unordered_map<std::u16string, HoursRecord> first;
  std::u16string key;  // serves record after record
  long long n = 0;
  WatchAt(ctx, weekly_hours::kFileName, 0);
  ForEachLineOfWholeFile(path, [&](std::u16string_view line) {
    WatchAt(ctx, weekly_hours::kFileName, ++n);
    if (!IsDataRecord(line, weekly_hours::kRecordName)) {
      CountNonDataLine(ctx, out::kName, weekly_hours::kRecordName, line);
      return true;
    }
    const auto& match = weekly_hours::kMatch;
    CheckReach(ctx, line, {match[2], match[1], match[3], match[0], weekly_hours::kHours});
    key.clear();
    for (const Column& column : match) AppendKeyPart(key, CutView(line, column));
    // The first record of a key stays.
    const auto [it, added] =
        first.try_emplace(key, HoursRecord{Cut(line, weekly_hours::kHours), n});
    if (!added && ctx.watch) {
      ctx.watch->Report(FindingKind::kDuplicate, u"repite el registro de horas de la línea " +
                                                     IntToText(it->second.line) + u": no se usa");
    }
    return true;
  });

  // A row's five values, as ASIGT holds them, in the same order.
  const Table::Field match[] = {f.casig_druv, f.group_data[0], f.group_data[1], f.group_data[2],
                                f.cod_idi_druv};
  static_assert(std::size(match) == weekly_hours::kMatch.size());
  std::u16string values[std::size(match)];  // serve row after row
  std::size_t row = 0;
  for (asigt.First(); !asigt.Eof(); asigt.Next(), ++row) {
    key.clear();
    for (std::size_t i = 0; i < std::size(match); ++i) {
      asigt.AsText(match[i], values[i]);
      AppendKeyPart(key, values[i]);
    }
    const auto found = first.find(key);
    double hours = kLeastHours;
    if (found == first.end()) {
      CountPassedOver(ctx.counters, out::kName, PassedOver::kHoursNotMatched);
      if (ctx.watch) {
        ctx.watch->At(assignment::kFileName, row_lines[row]);
        ctx.watch->Report(FindingKind::kNoHours,
                          u"ningún registro de " + std::u16string(weekly_hours::kFileName) +
                              u" corresponde a " + Quote(values[0]) + u" (turno " +
                              Quote(values[1]) + u", nivel " + Quote(values[2]) + u", curso " +
                              Quote(values[3]) + u", sufijo " + Quote(values[4]) +
                              u"): se le pone 1 hora");
      }
    } else {
      HoursRecord& record = found->second;
      const bool first_use = !record.used;
      record.used = true;
      try {
        hours = HoursOf(record.hours);
      } catch (const Error& e) {
        // The run stops here; a dry run hears of it once per record and goes on.
        if (!ctx.watch) throw;
        if (first_use) {
          ctx.watch->At(weekly_hours::kFileName, record.line);
          ctx.watch->Report(FindingKind::kStops, u"las horas " + Quote(record.hours) +
                                                     u" no se pueden convertir: " + e.text() +
                                                     u" (la exportación se detendría)");
        }
      }
    }
    asigt.Edit();
    asigt.SetNumber(f.horas, hours);
    asigt.SetText(f.sesiones, LessonPattern(hours));
    asigt.Post();
  }

  if (ctx.watch) {
    for (const auto& [record_key, record] : first) {
      if (record.used) continue;
      ctx.watch->At(weekly_hours::kFileName, record.line);
      ctx.watch->Report(FindingKind::kNoHours,
                        u"ninguna asignatura de grupo usa este registro de horas");
    }
  }
}

}  // namespace

void TraspasaAsignaturasGrupos(ExportContext& ctx) {
  if (!MainInputPresent(ctx, assignment::kFileName, assignment::kMissing)) return;
  LineReader assignments(InputPath(ctx, assignment::kFileName));
  Table asigt(ctx.table_folder, std::u16string(out::kName), {}, ctx.dry);
  RebuildTable(asigt, ctx, out::kName, out::kFields);
  const Fields fields(asigt);
  Components components(ctx.table_folder, ctx.dry);
  Table& subjects = components.wwTableNomAsg;
  subjects.Open(Share::kExclusive, Access::kReadOnly);

  RowLines row_lines;
  AddAssignments(ctx, assignments, subjects, asigt, fields, row_lines);
  assignments.Close();
  AddGroupData(ctx, asigt, fields, row_lines);

  const std::u16string hours_path = InputPath(ctx, weekly_hours::kFileName);
  if (FileExists(hours_path)) {
    AddHours(ctx, hours_path, asigt, fields, row_lines);
  } else {
    // Unlike a missing assignments file this leaves the run status alone, and the rows keep
    // empty hours.
    ctx.ui.ShowMessage(weekly_hours::kMissing);
    if (ctx.watch) {
      ctx.watch->At(weekly_hours::kFileName, 0);
      ctx.watch->Report(FindingKind::kMissingFile,
                        std::u16string(weekly_hours::kMissing) +
                            u": las asignaturas de grupo quedan sin horas");
    }
  }
  asigt.Close();
  subjects.Close();
}

}  // namespace tpd
