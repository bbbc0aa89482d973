// Step 6: teaching sessions into DIASHORAST. Each session's slot number is the position of its
// start time among the distinct start times of the whole file, the same numbering for every day.
#include <array>

#include "export/step_common.h"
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
constexpr std::array<char16_t, 7> kDayLetters = {u'L', u'M', u'X', u'J', u'V', u'S', u'D'};

std::u16string DayNumber(const std::u16string& day) {
  for (size_t i = 0; i < kDayLetters.size(); ++i) {
    if (day.size() == 1 && day[0] == kDayLetters[i]) return IntToText(static_cast<int>(i) + 1);
  }
  return day;
}

// First pass: one row per data record; gathers the distinct start times.
void AddSessions(const ExportContext& ctx, const std::vector<std::u16string>& lines,
                 CodeList& starts, Table& table, const Fields& f) {
  for (const std::u16string& line : lines) {
    if (!IsDataRecord(line, session::kRecordName)) {
      CountNonDataLine(ctx, out::kName, line);
      continue;
    }
    const std::u16string code = Cut(line, session::kCode);
    const std::u16string day = DayNumber(Cut(line, session::kDay));
    const std::u16string start_hhmm = Cut(line, session::kStart);
    const std::u16string start = ClockTime(start_hhmm);
    starts.Add(start);
    const std::u16string end = ClockTime(Cut(line, session::kEnd));
    const int minutes = MinutesBetween(start, end);

    table.Append();
    table.SetText(f.dia, day);
    table.SetText(f.hora, start_hhmm);
    table.SetText(f.cod_diho, code);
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
  const std::u16string path = InputPath(ctx, session::kFileName);
  if (!MainInputPresent(ctx, path, session::kMissing)) return;
  // Sorted: for hh:mm texts the collation order is the order of the times of day.
  CodeList starts(/*sorted=*/true);
  const std::vector<std::u16string> lines = ReadWholeFile(path);
  Table table(ctx.table_folder, std::u16string(out::kName));
  RebuildTable(table, ctx, out::kName, out::kFields);
  const Fields fields(table);
  AddSessions(ctx, lines, starts, table, fields);
  NumberSlots(starts, table, fields);
  table.Close();
}

}  // namespace tpd
