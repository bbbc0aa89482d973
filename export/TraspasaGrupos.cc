// Step 4: groups into GRUPOST, one row per data record, with the group letter and a readable
// description.
#include "export/step_common.h"
#include "base/text.h"
#include "transfer/Clipper.h"
#include "transfer/transfer_file.h"

namespace tpd {
namespace {

// The layout of the groups file, and the table.
namespace group = layouts::grupo;
namespace out = pelcarin::grupost;

}  // namespace

void TraspasaGrupos(ExportContext& ctx) {
  if (!MainInputPresent(ctx, group::kFileName, group::kMissing)) return;
  LineReader input(InputPath(ctx, group::kFileName));
  Table table(ctx.table_folder, std::u16string(out::kName), {}, ctx.dry);
  RebuildTable(table, ctx, out::kName, out::kFields);
  const Table::Field abrev = table.FieldNamed(out::kAbrev.name);
  const Table::Field turno = table.FieldNamed(out::kTurno.name);
  const Table::Field nivel = table.FieldNamed(out::kNivel.name);
  const Table::Field curso = table.FieldNamed(out::kCurso.name);
  const Table::Field grupo = table.FieldNamed(out::kGrupo.name);
  const Table::Field marco = table.FieldNamed(out::kMarco.name);
  const Table::Field unidad = table.FieldNamed(out::kUnidad.name);
  const Table::Field descrip = table.FieldNamed(out::kDescrip.name);

  std::u16string line;
  for (long long n = 1; !input.AtEnd(); ++n) {
    input.ReadLine(line);
    WatchAt(ctx, group::kFileName, n);
    if (!IsDataRecord(line, group::kRecordName)) {
      CountNonDataLine(ctx, out::kName, group::kRecordName, line);
      continue;
    }
    CheckReach(ctx, line, {group::kCode, group::kLevel, group::kCourse, group::kShift});
    const std::u16string code = Cut(line, group::kCode);
    // The shift goes whole into DESCRIP and as one character into TURNO.
    const std::u16string shift = Cut(line, group::kShift);
    const std::u16string level = GroupLevel(line);
    const std::u16string course = Cut(line, group::kCourse);
    const std::u16string letter = code.empty() ? u"" : code.substr(code.size() - 1);

    table.Append();
    SetTextChecked(ctx, table, abrev, out::kAbrev, code);
    SetTextChecked(ctx, table, nivel, out::kNivel, level);
    SetTextChecked(ctx, table, curso, out::kCurso, course);
    SetTextChecked(ctx, table, turno, out::kTurno, shift);
    table.SetText(grupo, letter);
    table.SetText(marco, u"0");
    table.SetText(unidad, code);
    // Empty pieces keep their separators, so blanks may double.
    table.SetText(descrip, u"(" + Cut(line, group::kBracketed) + u") " + shift + u" " + level +
                               u" " + course + u" " + letter);
    table.Post();
    CountRow(ctx.counters, out::kName);
    if (ctx.watch) {
      // Step 5 and the import find a group by its code as stored: the first row of a code.
      const std::u16string stored = table.AsText(abrev);
      if (const long long earlier = ctx.watch->FirstMet(u"grupo", stored)) {
        ctx.watch->Report(FindingKind::kDuplicate,
                          u"código de grupo " + Quote(stored) + u" repetido (línea " +
                              IntToText(earlier) + u"): las asignaturas y el horario sólo usan "
                                                   u"el primero");
      }
    }
  }
  table.Close();
  input.Close();
}

}  // namespace tpd
