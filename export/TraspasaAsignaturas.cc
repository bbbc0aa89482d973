// Step 1: subjects and activities into ASIGNOMT, each under a short code unique over both files.
#include "export/short_code.h"
#include "export/step_common.h"
#include "base/text.h"
#include "transfer/Clipper.h"
#include "platform/file_system.h"
#include "transfer/transfer_file.h"

namespace tpd {
namespace {

namespace out = pelcarin::asignomt;

// The fields of ASIGNOMT that the step writes.
struct Fields {
  // The field handles are looked up by name once, after RebuildTable has made the table, and then
  // serve every row that both loops write.
  explicit Fields(const Table& t)
      : cod(t.FieldNamed(out::kCod.name)),
        cod_largo(t.FieldNamed(out::kCodLargo.name)),
        nombre(t.FieldNamed(out::kNombre.name)),
        es_tarea(t.FieldNamed(out::kEsTarea.name)),
        cod_tarea(t.FieldNamed(out::kCodTarea.name)),
        cod_druv(t.FieldNamed(out::kCodDruv.name)),
        cod_idi_druv(t.FieldNamed(out::kCodIdiDruv.name)) {}
  // AddSubject writes cod_druv and cod_idi_druv, AddActivity writes cod_tarea, and both write cod,
  // cod_largo, nombre and es_tarea.
  Table::Field cod, cod_largo, nombre, es_tarea, cod_tarea, cod_druv, cod_idi_druv;
};

// The subjects file and the optional activities file.
namespace subject = layouts::asignat;
namespace activity = layouts::actividades;

// Appends one ASIGNOMT row per subject record unless codes gives no short code for its base and
// suffix; the same ShortCodes object also admits the activities later.
void AddSubject(const ExportContext& ctx, std::u16string_view line, ShortCodes& codes,
                Table& table, const Fields& f) {
  CheckReach(ctx, line, {subject::kCode, subject::kName});
  const std::u16string name = Cut(line, subject::kName);
  const std::u16string suffix = Cut(line, subject::kSuffix);
  const std::u16string base = Cut(line, subject::kBase);
  // The short code is built from base and suffix together, and an empty result means the record
  // gets no row.
  const std::u16string code = codes.AdmitSubject(base, suffix);
  if (code.empty()) {
    // Only a blank code stays empty; any other code was numbered or folded onto a taken one.
    const bool without_code = WithoutSubjectCode(base, suffix);
    // The record is counted as passed over whether or not a watch is present, so a run and a dry
    // run keep the same counts.
    CountPassedOver(ctx.counters, out::kName,
                    without_code ? PassedOver::kEmptyCode : PassedOver::kTakenAfterNumbering);
    if (ctx.watch) {
      ctx.watch->Report(FindingKind::kPassedOver,
                        without_code ? std::u16string(u"asignatura sin código: se pasa por alto")
                                     : u"asignatura " + Quote(base + suffix) +
                                           u" pasada por alto: su código corto, numerado, ya "
                                           u"estaba usado");
    }
    return;
  }
  table.Append();
  SetTextChecked(ctx, table, f.cod_druv, out::kCodDruv, Cut(line, subject::kCode));
  SetTextChecked(ctx, table, f.nombre, out::kNombre, name);
  SetTextChecked(ctx, table, f.cod_idi_druv, out::kCodIdiDruv, suffix);
  // A subject's long code is derived from its name, while an activity's is cut from its own
  // column.
  SetTextChecked(ctx, table, f.cod_largo, out::kCodLargo, SubjectLongCode(name));
  table.SetText(f.cod, code);
  // Subjects carry false and activities true, which is what tells the two kinds apart within the
  // one table.
  table.SetLogical(f.es_tarea, false);
  table.Post();
  // The row is counted only after Post, so a record that was passed over never reaches the row
  // count.
  CountRow(ctx.counters, out::kName);
}

void AddActivity(const ExportContext& ctx, std::u16string_view line, ShortCodes& codes,
                 Table& table, const Fields& f) {
  CheckReach(ctx, line, {activity::kCode, activity::kName, activity::kTask});
  // The same text serves as the duplicate key, as the stored COD and as the code in the report.
  const std::u16string code = ActivityCode(line);
  // Look-ups match codes exactly: the first record of a code is the one found.
  const long long earlier = ctx.watch ? ctx.watch->FirstMet(u"actividad", code) : 0;
  // Unlike a subject, an activity gets no numbered code: when its code is taken, the record is
  // dropped.
  if (!codes.AdmitActivity(code)) {
    CountPassedOver(ctx.counters, out::kName, PassedOver::kDuplicateCode);
    if (ctx.watch) {
      ctx.watch->Report(FindingKind::kDuplicate,
                        u"código de actividad " + Quote(code) + u" ya usado" +
                            (earlier ? u" en la línea " + IntToText(earlier) : u"") +
                            u": se pasa por alto");
    }
    return;
  }
  table.Append();
  SetTextChecked(ctx, table, f.cod_largo, out::kCodLargo, Cut(line, activity::kLongCode));
  SetTextChecked(ctx, table, f.nombre, out::kNombre, Cut(line, activity::kName));
  SetTextChecked(ctx, table, f.cod_tarea, out::kCodTarea, Cut(line, activity::kTask));
  table.SetText(f.cod, code);
  table.SetLogical(f.es_tarea, true);
  table.Post();
  CountRow(ctx.counters, out::kName);
}

}  // namespace

// Returns before any table is made when the subjects file is missing.
void TraspasaAsignaturas(ExportContext& ctx) {
  if (!MainInputPresent(ctx, subject::kFileName, subject::kMissing)) return;
  LineReader subjects(InputPath(ctx, subject::kFileName));
  Table table(ctx.table_folder, std::u16string(out::kName), {}, ctx.dry);
  RebuildTable(table, ctx, out::kName, out::kFields);
  const Fields fields(table);
  ShortCodes codes;

  std::u16string line;
  // n counts every line, data or not, so the watch positions follow the file's own numbering from
  // 1.
  for (long long n = 1; !subjects.AtEnd(); ++n) {
    subjects.ReadLine(line);
    WatchAt(ctx, subject::kFileName, n);
    if (IsDataRecord(line, subject::kRecordName)) {
      AddSubject(ctx, line, codes, table, fields);
    } else {
      CountNonDataLine(ctx, out::kName, subject::kRecordName, line);
    }
  }

  // The activities are optional: without their file the table holds the subjects alone.
  const std::u16string activities_path = InputPath(ctx, activity::kFileName);
  // All subjects are admitted before any activity is read.
  if (FileExists(activities_path)) {
    subjects.Close();
    WatchAt(ctx, activity::kFileName, 0);
    LineReader activities(activities_path);
    for (long long n = 1; !activities.AtEnd(); ++n) {
      activities.ReadLine(line);
      WatchAt(ctx, activity::kFileName, n);
      if (IsDataRecord(line, activity::kRecordName)) {
        AddActivity(ctx, line, codes, table, fields);
      } else {
        CountNonDataLine(ctx, out::kName, activity::kRecordName, line);
      }
    }
    activities.Close();
  }
  // The table is closed once, after both files, so the rows from both end up in the one ASIGNOMT.
  table.Close();
}

}  // namespace tpd
