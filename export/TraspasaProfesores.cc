// Step 2: teachers into PROFT, one row per teacher code; the first record of a code wins.
#include "export/step_common.h"
#include "transfer/Clipper.h"
#include "transfer/code_list.h"
#include "transfer/transfer_file.h"

namespace tpd {
namespace {

// The layout of the teachers file, and the table.
namespace teacher = layouts::prof;
namespace out = pelcarin::proft;

}  // namespace

void TraspasaProfesores(ExportContext& ctx) {
  const std::u16string path = InputPath(ctx, teacher::kFileName);
  if (!MainInputPresent(ctx, path, teacher::kMissing)) return;
  LineReader input(path);
  Table table(ctx.table_folder, std::u16string(out::kName));
  RebuildTable(table, ctx, out::kName, out::kFields);
  const Table::Field abrev = table.FieldNamed(out::kAbrev.name);
  const Table::Field nombre = table.FieldNamed(out::kNombre.name);
  const Table::Field depart = table.FieldNamed(out::kDepart.name);
  // Codes already written; a code that differs only in letter case counts as written.
  CodeList written(/*sorted=*/false);

  std::u16string line;
  while (!input.AtEnd()) {
    input.ReadLine(line);
    if (!IsDataRecord(line, teacher::kRecordName)) {
      CountNonDataLine(ctx, out::kName, line);
      continue;
    }
    const std::u16string code = Cut(line, teacher::kCode);
    if (!written.AddIfNew(code)) {
      CountPassedOver(ctx.counters, out::kName, PassedOver::kDuplicateCode);
      continue;
    }
    table.Append();
    table.SetText(abrev, code);
    table.SetText(nombre, Cut(line, teacher::kName));
    table.SetText(depart, Cut(line, teacher::kDepartment));
    table.Post();
    CountRow(ctx.counters, out::kName);
  }
  table.Close();
  input.Close();
}

}  // namespace tpd
