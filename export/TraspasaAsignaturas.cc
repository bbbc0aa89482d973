// Step 1: subjects and activities into ASIGNOMT, each under a short code unique over both files.
#include "export/short_code.h"
#include "export/step_common.h"
#include "transfer/Clipper.h"
#include "platform/file_system.h"
#include "transfer/transfer_file.h"

namespace tpd {
namespace {

namespace out = pelcarin::asignomt;

// The fields of ASIGNOMT that the step writes.
struct Fields {
  explicit Fields(const Table& t)
      : cod(t.FieldNamed(out::kCod.name)),
        cod_largo(t.FieldNamed(out::kCodLargo.name)),
        nombre(t.FieldNamed(out::kNombre.name)),
        es_tarea(t.FieldNamed(out::kEsTarea.name)),
        cod_tarea(t.FieldNamed(out::kCodTarea.name)),
        cod_druv(t.FieldNamed(out::kCodDruv.name)),
        cod_idi_druv(t.FieldNamed(out::kCodIdiDruv.name)) {}
  Table::Field cod, cod_largo, nombre, es_tarea, cod_tarea, cod_druv, cod_idi_druv;
};

// The subjects file and the optional activities file.
namespace subject = layouts::asignat;
namespace activity = layouts::actividades;

void AddSubject(const ExportContext& ctx, std::u16string_view line, ShortCodes& codes,
                Table& table, const Fields& f) {
  const std::u16string name = Cut(line, subject::kName);
  const std::u16string suffix = Cut(line, subject::kSuffix);
  const std::u16string base = Cut(line, subject::kBase);
  const std::u16string code = codes.AdmitSubject(base, suffix);
  if (code.empty()) {
    // Only a blank code stays empty; any other code was numbered or folded onto a taken one.
    CountPassedOver(ctx.counters, out::kName,
                    WithoutSubjectCode(base, suffix) ? PassedOver::kEmptyCode
                                                     : PassedOver::kTakenAfterNumbering);
    return;
  }
  const std::u16string long_code = SubjectLongCode(name);
  table.Append();
  table.SetText(f.cod, code);
  table.SetText(f.cod_largo, long_code);
  table.SetText(f.nombre, name);
  table.SetLogical(f.es_tarea, false);
  table.SetText(f.cod_druv, Cut(line, subject::kCode));
  table.SetText(f.cod_idi_druv, suffix);
  table.Post();
  CountRow(ctx.counters, out::kName);
}

void AddActivity(const ExportContext& ctx, std::u16string_view line, ShortCodes& codes,
                 Table& table, const Fields& f) {
  const std::u16string code = ActivityCode(line);
  if (!codes.AdmitActivity(code)) {
    CountPassedOver(ctx.counters, out::kName, PassedOver::kDuplicateCode);
    return;
  }
  table.Append();
  table.SetText(f.cod, code);
  table.SetText(f.cod_largo, Cut(line, activity::kLongCode));
  table.SetText(f.nombre, Cut(line, activity::kName));
  table.SetLogical(f.es_tarea, true);
  table.SetText(f.cod_tarea, Cut(line, activity::kTask));
  table.Post();
  CountRow(ctx.counters, out::kName);
}

}  // namespace

void TraspasaAsignaturas(ExportContext& ctx) {
  const std::u16string path = InputPath(ctx, subject::kFileName);
  if (!MainInputPresent(ctx, path, subject::kMissing)) return;
  LineReader subjects(path);
  Table table(ctx.table_folder, std::u16string(out::kName));
  RebuildTable(table, ctx, out::kName, out::kFields);
  const Fields fields(table);
  ShortCodes codes;

  std::u16string line;
  while (!subjects.AtEnd()) {
    subjects.ReadLine(line);
    if (IsDataRecord(line, subject::kRecordName)) {
      AddSubject(ctx, line, codes, table, fields);
    } else {
      CountNonDataLine(ctx, out::kName, line);
    }
  }

  // The activities are optional: without their file the table holds the subjects alone.
  const std::u16string activities_path = InputPath(ctx, activity::kFileName);
  if (FileExists(activities_path)) {
    subjects.Close();
    LineReader activities(activities_path);
    while (!activities.AtEnd()) {
      activities.ReadLine(line);
      if (IsDataRecord(line, activity::kRecordName)) {
        AddActivity(ctx, line, codes, table, fields);
      } else {
        CountNonDataLine(ctx, out::kName, line);
      }
    }
    activities.Close();
  }
  table.Close();
}

}  // namespace tpd
