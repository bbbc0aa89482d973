// Step 3: rooms into AULAT, one row per data record, the name joined from its two parts.
#include "export/step_common.h"
#include "transfer/Clipper.h"
#include "transfer/transfer_file.h"

namespace tpd {
namespace {

// The layout of the rooms file, and the table.
namespace room = layouts::aulas;
namespace out = pelcarin::aulat;

}  // namespace

void TraspasaAulas(ExportContext& ctx) {
  const std::u16string path = InputPath(ctx, room::kFileName);
  if (!MainInputPresent(ctx, path, room::kMissing)) return;
  LineReader input(path);
  Table table(ctx.table_folder, std::u16string(out::kName));
  RebuildTable(table, ctx, out::kName, out::kFields);
  const Table::Field abrev = table.FieldNamed(out::kAbrev.name);
  const Table::Field nombre = table.FieldNamed(out::kNombre.name);

  std::u16string line;
  while (!input.AtEnd()) {
    input.ReadLine(line);
    if (!IsDataRecord(line, room::kRecordName)) {
      CountNonDataLine(ctx, out::kName, line);
      continue;
    }
    const std::u16string name = RoomName(line);
    table.Append();
    table.SetText(abrev, Cut(line, room::kCode));
    table.SetText(nombre, name);
    table.Post();
    CountRow(ctx.counters, out::kName);
  }
  table.Close();
  input.Close();
}

}  // namespace tpd
