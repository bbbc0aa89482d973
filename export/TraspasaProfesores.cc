// Step 2: teachers into PROFT, one row per teacher code; the first record of a code wins.
#include <vector>

#include "export/step_common.h"
#include "base/text.h"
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
  if (!MainInputPresent(ctx, teacher::kFileName, teacher::kMissing)) return;
  LineReader input(InputPath(ctx, teacher::kFileName));
  Table table(ctx.table_folder, std::u16string(out::kName), {}, ctx.dry);
  RebuildTable(table, ctx, out::kName, out::kFields);
  const Table::Field abrev = table.FieldNamed(out::kAbrev.name);
  const Table::Field nombre = table.FieldNamed(out::kNombre.name);
  const Table::Field depart = table.FieldNamed(out::kDepart.name);
  // Codes already written; a code that differs only in letter case counts as written. For a dry
  // run, the line each came from.
  CodeList written(/*sorted=*/false);
  std::vector<long long> written_at;

  std::u16string line;
  for (long long n = 1; !input.AtEnd(); ++n) {
    input.ReadLine(line);
    WatchAt(ctx, teacher::kFileName, n);
    if (!IsDataRecord(line, teacher::kRecordName)) {
      CountNonDataLine(ctx, out::kName, teacher::kRecordName, line);
      continue;
    }
    CheckReach(ctx, line, {teacher::kCode, teacher::kName});
    const std::u16string code = Cut(line, teacher::kCode);
    if (!written.AddIfNew(code)) {
      CountPassedOver(ctx.counters, out::kName, PassedOver::kDuplicateCode);
      if (ctx.watch) {
        const auto earlier = static_cast<std::size_t>(written.IndexOf(code));
        ctx.watch->Report(FindingKind::kDuplicate,
                          u"código de profesor " + Quote(code) + u" ya usado en la línea " +
                              IntToText(written_at[earlier]) + u": se pasa por alto");
      }
      continue;
    }
    if (ctx.watch) written_at.push_back(n);
    table.Append();
    SetTextChecked(ctx, table, abrev, out::kAbrev, code);
    SetTextChecked(ctx, table, nombre, out::kNombre, Cut(line, teacher::kName));
    SetTextChecked(ctx, table, depart, out::kDepart, Cut(line, teacher::kDepartment));
    table.Post();
    CountRow(ctx.counters, out::kName);
  }
  table.Close();
  input.Close();
}

}  // namespace tpd
