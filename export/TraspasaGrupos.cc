// Step 4: groups into GRUPOST, one row per data record, with the group letter and a readable
// description.
#include "export/step_common.h"
#include "transfer/Clipper.h"
#include "transfer/transfer_file.h"

namespace tpd {
namespace {

// The layout of the groups file, and the table.
namespace group = layouts::grupo;
namespace out = pelcarin::grupost;

}  // namespace

void TraspasaGrupos(ExportContext& ctx) {
  const std::u16string path = InputPath(ctx, group::kFileName);
  if (!MainInputPresent(ctx, path, group::kMissing)) return;
  LineReader input(path);
  Table table(ctx.table_folder, std::u16string(out::kName));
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
  while (!input.AtEnd()) {
    input.ReadLine(line);
    if (!IsDataRecord(line, group::kRecordName)) {
      CountNonDataLine(ctx, out::kName, line);
      continue;
    }
    const std::u16string code = Cut(line, group::kCode);
    // The shift goes whole into DESCRIP and as one character into TURNO.
    const std::u16string shift = Cut(line, group::kShift);
    const std::u16string level = GroupLevel(line);
    const std::u16string course = Cut(line, group::kCourse);
    const std::u16string letter = code.empty() ? u"" : code.substr(code.size() - 1);

    table.Append();
    table.SetText(abrev, code);
    table.SetText(turno, shift);
    table.SetText(nivel, level);
    table.SetText(curso, course);
    table.SetText(grupo, letter);
    table.SetText(marco, u"0");
    table.SetText(unidad, code);
    // Empty pieces keep their separators, so blanks may double.
    table.SetText(descrip, u"(" + Cut(line, group::kBracketed) + u") " + shift + u" " + level +
                               u" " + course + u" " + letter);
    table.Post();
    CountRow(ctx.counters, out::kName);
  }
  table.Close();
  input.Close();
}

}  // namespace tpd
