/*
 * Holds the helpers that each export step calls around its own record loop: finding the input,
 * rebuilding the table, counting lines it skips, and writing checked fields. Every report to a dry
 * run's watch is guarded by a test of ctx.watch, so the real run skips the extra work. That work
 * is the reach scan, the code-page round trip and the message building. Counting goes through
 * ctx.counters, which may be null.
 */
#include "export/step_common.h"

#include "base/text.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "transfer/Clipper.h"

namespace tpd {

std::u16string InputPath(const ExportContext& ctx, std::u16string_view file_name) {
  // No separator is added, because dirTxt already ends with one.
  std::u16string path = ctx.dirTxt;
  path += file_name;
  return path;
}

bool MainInputPresent(ExportContext& ctx, std::u16string_view file_name,
                      std::u16string_view missing_message) {
  // Position 0 goes to the watch before the test, so a missing-file finding belongs to the file as
  // a whole.
  WatchAt(ctx, file_name, 0);
  if (FileExists(InputPath(ctx, file_name))) return true;
  ctx.ui.ShowMessage(missing_message);
  // The run status becomes -1 and the step returns false before creating its table, so the old
  // table stays.
  ctx.estado = -1;
  if (ctx.watch) ctx.watch->Report(FindingKind::kMissingFile, std::u16string(missing_message));
  return false;
}

void RebuildTable(Table& table, const ExportContext& ctx, std::u16string_view name,
                  std::span<const FieldDef> fields) {
  table.Create(fields);
  table.Open(Share::kShared, Access::kReadWrite);
  CountTable(ctx.counters, name);
}

void CountNonDataLine(const ExportContext& ctx, std::u16string_view table,
                      std::u16string_view record_name, std::u16string_view line) {
  // Header and trailer lines are only counted. Other non-data lines are also reported to a dry
  // run.
  if (IsHeaderOrTrailer(line)) {
    CountPassedOver(ctx.counters, table, PassedOver::kHeaderTrailer);
    return;
  }
  CountPassedOver(ctx.counters, table, PassedOver::kOtherLine);
  if (ctx.watch) {
    ctx.watch->Report(FindingKind::kPassedOver,
                      u"el registro lleva el nombre del fichero (" + std::u16string(record_name) +
                          u") sin ser cabecera ni cierre: se pasa por alto");
  }
}

void WatchAt(const ExportContext& ctx, std::u16string_view file, long long line) {
  if (ctx.watch) ctx.watch->At(file, line);
}

void CheckReach(const ExportContext& ctx, std::u16string_view line,
                std::initializer_list<Column> needed) {
  if (!ctx.watch) return;
  std::u16string unreached;
  for (const Column& f : needed) {
    // A field is reached when the line is at least as long as its 1-based first column. For
    // example, a field starting at column 12 needs 12 characters.
    if (line.size() >= static_cast<size_t>(f.first)) continue;
    if (!unreached.empty()) unreached += u", ";
    unreached += std::u16string(f.name) + u" (columna " + IntToText(f.first) + u")";
  }
  if (!unreached.empty()) {
    ctx.watch->Report(FindingKind::kShortLine,
                      u"la línea tiene " + IntToText(static_cast<long long>(line.size())) +
                          u" caracteres y no llega a " + unreached + u": quedan vacíos");
  }
}

void SetTextChecked(const ExportContext& ctx, Table& table, const Table::Field& field,
                    const FieldDef& def, std::u16string_view value) {
  // The value is written whether or not it fits; the checks below only report.
  table.SetText(field, value);
  if (!ctx.watch) return;
  const std::string bytes = EncodeAnsi(value);
  // The width is compared with the byte length of the code-page encoding, not with the count of
  // UTF-16 characters. The report quotes what the field reads back after the cut.
  if (bytes.size() > static_cast<size_t>(def.width)) {
    ctx.watch->Report(FindingKind::kCut,
                      std::u16string(def.name) + u" " + Quote(value) + u" ocupa " +
                          IntToText(static_cast<long long>(bytes.size())) +
                          u" bytes y se corta a " + IntToText(def.width) + u": " +
                          Quote(table.AsText(field)));
  } else if (DecodeAnsi(bytes) != value) {
    // A character that the code page cannot hold is stored as "?".
    ctx.watch->Report(FindingKind::kCut,
                      std::u16string(def.name) + u" " + Quote(value) +
                          u" tiene caracteres que la tabla no admite y se guardan como ?");
  }
}

std::u16string Quote(std::u16string_view text) { return u"«" + std::u16string(text) + u"»"; }

}  // namespace tpd
