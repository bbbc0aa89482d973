// Step 3: rooms into AULAT, one row per data record, the name joined from its two parts.
#include "export/step_common.h"
#include "base/text.h"
#include "transfer/Clipper.h"
#include "transfer/transfer_file.h"

namespace tpd {
namespace {

// The layout of the rooms file, and the table.
namespace room = layouts::aulas;
namespace out = pelcarin::aulat;

}  // namespace

void TraspasaAulas(ExportContext& ctx) {
  if (!MainInputPresent(ctx, room::kFileName, room::kMissing)) return;
  LineReader input(InputPath(ctx, room::kFileName));
  Table table(ctx.table_folder, std::u16string(out::kName), {}, ctx.dry);
  RebuildTable(table, ctx, out::kName, out::kFields);
  const Table::Field abrev = table.FieldNamed(out::kAbrev.name);
  const Table::Field nombre = table.FieldNamed(out::kNombre.name);

  std::u16string line;
  for (long long n = 1; !input.AtEnd(); ++n) {
    input.ReadLine(line);
    WatchAt(ctx, room::kFileName, n);
    if (!IsDataRecord(line, room::kRecordName)) {
      CountNonDataLine(ctx, out::kName, room::kRecordName, line);
      continue;
    }
    CheckReach(ctx, line, {room::kCode, room::kName});
    table.Append();
    SetTextChecked(ctx, table, abrev, out::kAbrev, Cut(line, room::kCode));
    SetTextChecked(ctx, table, nombre, out::kNombre, RoomName(line));
    table.Post();
    CountRow(ctx.counters, out::kName);
    if (ctx.watch) {
      // The import finds a room by its code as stored: the first row of a code is the one found.
      const std::u16string code = table.AsText(abrev);
      if (const long long earlier = ctx.watch->FirstMet(u"aula", code)) {
        ctx.watch->Report(FindingKind::kDuplicate,
                          u"código de aula " + Quote(code) + u" repetido (línea " +
                              IntToText(earlier) + u"): el horario sólo encuentra la primera");
      }
    }
  }
  table.Close();
  input.Close();
}

}  // namespace tpd
