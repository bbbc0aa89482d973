// Step 6: teaching sessions into DIASHORAST. Each session's slot number is the position of its
// start time among the distinct start times of the whole file, the same numbering for every day.
#include <array>

#include "export/step_common.h"
#include "base/error.h"
#include "transfer/Clipper.h"
#include "transfer/code_list.h"
#include "base/text.h"
#include "transfer/transfer_file.h"

namespace tpd {
namespace {

// The layout of the sessions file. The first pass leaves the start as hhmm in HORA; the second
// replaces it by the slot number.
namespace session = layouts::sesiones;
namespace out = pelcarin::diashorast;

// The fields of DIASHORAST that the step writes.
struct Fields {
  explicit Fields(const Table& t)
      : diho(t.FieldNamed(out::kDiHo.name)),
        cod_diho(t.FieldNamed(out::kCodDiHo.name)),
        dia(t.FieldNamed(out::kDia.name)),
        hora(t.FieldNamed(out::kHora.name)),
        texto_hor(t.FieldNamed(out::kTextoHor.name)),
        hora_desde(t.FieldNamed(out::kHoraDesde.name)),
        hora_hasta(t.FieldNamed(out::kHoraHasta.name)),
        minutos(t.FieldNamed(out::kMinutos.name)),
        marco(t.FieldNamed(out::kMarco.name)) {}
  Table::Field diho, cod_diho, dia, hora, texto_hor, hora_desde, hora_hasta, minutos, marco;
};

// Day letters, Monday to Sunday, and the day numbers "1" to "7" they become. Upper case only; any
// other day text is kept as it is.
std::u16string DayNumber(const std::u16string& day) {
  const int index = DayIndex(day);
  return index < 0 ? day : IntToText(index + 1);
}

// The minutes from `start` to `end` (hh:mm, from the hhmm texts of the record). A time that does
// not convert stops the run; a dry run hears of it, and of a session that ends before it starts.
int SessionMinutes(const ExportContext& ctx, std::u16string_view start, std::u16string_view end,
                   std::u16string_view start_hhmm, std::u16string_view end_hhmm) {
  int minutes = 0;
  try {
    minutes = MinutesBetween(start, end);
  } catch (const Error& e) {
    if (!ctx.watch) throw;
    ctx.watch->Report(FindingKind::kStops, u"las horas " + Quote(start_hhmm) + u"-" +
                                               Quote(end_hhmm) + u" no se pueden convertir: " +
                                               e.text() + u" (la exportación se detendría)");
    return minutes;
  }
  if (minutes < 0 && ctx.watch) {
    ctx.watch->Report(FindingKind::kEndBeforeStart,
                      u"la sesión termina (" + Quote(end_hhmm) + u") antes de empezar (" +
                          Quote(start_hhmm) + u"): dura " + IntToText(minutes) + u" minutos");
  }
  return minutes;
}

// First pass: one row per data record; gathers the distinct start times.
void AddSessions(const ExportContext& ctx, const std::vector<std::u16string>& lines,
                 CodeList& starts, Table& table, const Fields& f) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u16string& line = lines[i];
    WatchAt(ctx, session::kFileName, static_cast<long long>(i) + 1);
    if (!IsDataRecord(line, session::kRecordName)) {
      CountNonDataLine(ctx, out::kName, session::kRecordName, line);
      continue;
    }
    CheckReach(ctx, line, {session::kCode, session::kDay, session::kStart, session::kEnd});
    const std::u16string day = DayNumber(Cut(line, session::kDay));
    const std::u16string start_hhmm = Cut(line, session::kStart);
    const std::u16string end_hhmm = Cut(line, session::kEnd);
    const std::u16string start = ClockTime(start_hhmm);
    starts.Add(start);
    const std::u16string end = ClockTime(end_hhmm);

    table.Append();
    SetTextChecked(ctx, table, f.cod_diho, out::kCodDiHo, Cut(line, session::kCode));
    const int minutes = SessionMinutes(ctx, start, end, start_hhmm, end_hhmm);
    table.SetText(f.dia, day);
    table.SetText(f.hora, start_hhmm);
    table.SetText(f.texto_hor, u"-" + start + u"-" + end);
    table.SetText(f.hora_desde, start);
    table.SetText(f.hora_hasta, end);
    table.SetText(f.minutos, IntToText(minutes));
    table.SetText(f.marco, u"0");
    table.Post();
    CountRow(ctx.counters, out::kName);
  }
}

// Second pass: the slot number goes into HORA, DIHO and the head of TEXTOHOR, each built from
// what the row reads back.
void NumberSlots(const CodeList& starts, Table& table, const Fields& f) {
  for (table.First(); !table.Eof(); table.Next()) {
    const std::u16string slot = IntToText(starts.IndexOf(table.AsText(f.hora_desde)) + 1);
    table.Edit();
    table.SetText(f.hora, slot);
    table.SetText(f.diho, table.AsText(f.dia) + table.AsText(f.hora));
    table.SetText(f.texto_hor, slot + table.AsText(f.texto_hor));
    table.Post();
  }
}

}  // namespace

void TraspasaSesiones(ExportContext& ctx) {
  if (!MainInputPresent(ctx, session::kFileName, session::kMissing)) return;
  // Sorted: for hh:mm texts the collation order is the order of the times of day.
  CodeList starts(/*sorted=*/true);
  const std::vector<std::u16string> lines = ReadWholeFile(InputPath(ctx, session::kFileName));
  Table table(ctx.table_folder, std::u16string(out::kName), {}, ctx.dry);
  RebuildTable(table, ctx, out::kName, out::kFields);
  const Fields fields(table);
  AddSessions(ctx, lines, starts, table, fields);
  NumberSlots(starts, table, fields);
  table.Close();
}

}  // namespace tpd
