// Step 5: subject-group assignments into ASIGT, completed with the group's data from GRUPOST and
// the weekly hours of druv_asignatcurso.txt.
//
// Every look-up takes the first match in table or file order: the subject and the group data
// through Locate, the hours through a map from the five match values to the first hours record
// that has them, so the step grows linearly with its inputs and still finds what a search from
// the first row or line would find.
#include <array>
#include <unordered_map>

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

// The assignments: one ASIGT row per assignment whose subject and suffix name an ASIGNOMT row.
void AddAssignments(const ExportContext& ctx, LineReader& input, Table& subjects, Table& asigt,
                    const Fields& f) {
  const Table::Field key[] = {subjects.FieldNamed(asignomt::kCodDruv.name),
                              subjects.FieldNamed(asignomt::kCodIdiDruv.name)};
  const Table::Field cod = subjects.FieldNamed(asignomt::kCod.name);
  const Table::Field& cod_druv = key[0];
  std::u16string line, code, druv_code;  // memory that serves again for line after line
  while (!input.AtEnd()) {
    input.ReadLine(line);
    if (!IsDataRecord(line, assignment::kRecordName)) {
      CountNonDataLine(ctx, out::kName, line);
      continue;
    }
    const std::u16string_view suffix = CutView(line, assignment::kSuffix);
    if (!subjects.Locate(key, {CutView(line, assignment::kSubject), suffix})) {
      CountPassedOver(ctx.counters, out::kName, PassedOver::kSubjectNotFound);
      continue;
    }
    subjects.AsText(cod, code);
    subjects.AsText(cod_druv, druv_code);
    asigt.Append();
    asigt.SetText(f.casig, code);
    asigt.SetText(f.cgrup, CutView(line, assignment::kGroup));
    asigt.SetText(f.ctarea, kLessonTask);
    asigt.SetText(f.casig_druv, druv_code);
    asigt.SetText(f.cod_idi_druv, suffix);
    asigt.Post();
    CountRow(ctx.counters, out::kName);
  }
}

// The group data of each row from the first GRUPOST row of its group.
void AddGroupData(const ExportContext& ctx, Table& asigt, const Fields& f) {
  Table groups(ctx.table_folder, std::u16string(grupost::kName));
  groups.Open(Share::kShared, Access::kReadOnly);
  const Table::Field key[] = {groups.FieldNamed(grupost::kAbrev.name)};
  const std::array<Table::Field, 4> group_data = {
      groups.FieldNamed(grupost::kTurno.name), groups.FieldNamed(grupost::kNivel.name),
      groups.FieldNamed(grupost::kCurso.name), groups.FieldNamed(grupost::kGrupo.name)};
  std::u16string group, value;  // memory that serves again for row after row
  for (asigt.First(); !asigt.Eof(); asigt.Next()) {
    asigt.AsText(f.cgrup, group);
    if (!groups.Locate(key, {group})) {
      CountPassedOver(ctx.counters, out::kName, PassedOver::kGroupNotFound);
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

// The weekly hours of each row from the first data record that matches its five values; a row
// that none matches gets one hour in one lesson.
void AddHours(const ExportContext& ctx, const std::u16string& path, Table& asigt,
              const Fields& f) {
  // The hours column of the first data record of each five match values, in the order of
  // weekly_hours::kMatch.
  std::unordered_map<std::u16string, std::u16string> first;
  std::u16string key;  // serves record after record
  ForEachLineOfWholeFile(path, [&](std::u16string_view line) {
    if (!IsDataRecord(line, weekly_hours::kRecordName)) {
      CountNonDataLine(ctx, out::kName, line);
      return true;
    }
    key.clear();
    for (const Column& column : weekly_hours::kMatch) AppendKeyPart(key, CutView(line, column));
    first.try_emplace(key, Cut(line, weekly_hours::kHours));  // the first record of a key stays
    return true;
  });

  // A row's five values, as ASIGT holds them, in the same order.
  const Table::Field match[] = {f.casig_druv, f.group_data[0], f.group_data[1], f.group_data[2],
                                f.cod_idi_druv};
  static_assert(std::size(match) == weekly_hours::kMatch.size());
  std::u16string value;  // serves row after row
  for (asigt.First(); !asigt.Eof(); asigt.Next()) {
    key.clear();
    for (const Table::Field& field : match) {
      asigt.AsText(field, value);
      AppendKeyPart(key, value);
    }
    const auto found = first.find(key);
    double hours = kLeastHours;
    if (found == first.end()) {
      CountPassedOver(ctx.counters, out::kName, PassedOver::kHoursNotMatched);
    } else {
      hours = HoursOf(found->second);
    }
    asigt.Edit();
    asigt.SetNumber(f.horas, hours);
    asigt.SetText(f.sesiones, LessonPattern(hours));
    asigt.Post();
  }
}

}  // namespace

void TraspasaAsignaturasGrupos(ExportContext& ctx) {
  const std::u16string path = InputPath(ctx, assignment::kFileName);
  if (!MainInputPresent(ctx, path, assignment::kMissing)) {
    return;
  }
  LineReader assignments(path);
  Table asigt(ctx.table_folder, std::u16string(out::kName));
  RebuildTable(asigt, ctx, out::kName, out::kFields);
  const Fields fields(asigt);
  Components components(ctx.table_folder);
  Table& subjects = components.wwTableNomAsg;
  subjects.Open(Share::kExclusive, Access::kReadOnly);

  AddAssignments(ctx, assignments, subjects, asigt, fields);
  assignments.Close();
  AddGroupData(ctx, asigt, fields);

  const std::u16string hours_path = InputPath(ctx, weekly_hours::kFileName);
  if (FileExists(hours_path)) {
    AddHours(ctx, hours_path, asigt, fields);
  } else {
    // Unlike a missing assignments file this leaves the run status alone, and the rows keep
    // empty hours.
    ctx.ui.ShowMessage(weekly_hours::kMissing);
  }
  asigt.Close();
  subjects.Close();
}

}  // namespace tpd
