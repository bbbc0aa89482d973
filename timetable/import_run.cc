#include "timetable/import_run.h"

#include <new>

#include "tables/pelcarin_tables.h"
#include "tables/table.h"
#include "timetable/horario_record.h"
#include "transfer/Clipper.h"
#include "base/error.h"
#include "transfer/transfer_file.h"

namespace tpd {

namespace {

namespace soluc = pelcarin::soluc;
namespace diashorast = pelcarin::diashorast;
namespace grupost = pelcarin::grupost;
namespace asignomt = pelcarin::asignomt;
namespace aulat = pelcarin::aulat;

// The centre code follows the record name in the subjects file's header record, taken as it
// stands.
constexpr int kCentreColumn = kRecordNameColumn + kRecordNameWidth;

std::u16string CentreCode(const std::u16string& dirTxt) {
  std::u16string centre;
  ForEachLineOfWholeFile(dirTxt + std::u16string(layouts::asignat::kFileName), [&](std::u16string_view line) {
    if (line.empty() || line[0] != u'0') return true;
    centre = Copy(line, kCentreColumn, kCentreWidth);
    return false;
  });
  return centre;
}

// The texts an entry is made of, read into memory that serves again for entry after entry.
struct EntryTexts {
  std::u16string hora, dia, marco, period, code, found, suffix;
};

// The fields the import reads, found once in the tables it opens.
struct ImportFields {
  explicit ImportFields(const Components& c)
      : dia(c.wwTableSoluc.FieldNamed(soluc::kDia)),
        hora(c.wwTableSoluc.FieldNamed(soluc::kHora)),
        marco(c.wwTableSoluc.FieldNamed(soluc::kMarco)),
        prof(c.wwTableSoluc.FieldNamed(soluc::kProf)),
        cod_grupo(c.wwTableSoluc.FieldNamed(soluc::kCodGrupo)),
        tarea(c.wwTableSoluc.FieldNamed(soluc::kTarea)),
        asig(c.wwTableSoluc.FieldNamed(soluc::kAsig)),
        aula(c.wwTableSoluc.FieldNamed(soluc::kAula)),
        period_key{c.wwTableTramos.FieldNamed(diashorast::kDia.name),
                   c.wwTableTramos.FieldNamed(diashorast::kHora.name),
                   c.wwTableTramos.FieldNamed(diashorast::kMarco.name)},
        cod_diho(c.wwTableTramos.FieldNamed(diashorast::kCodDiHo.name)),
        group_key{c.wwTableGrupos.FieldNamed(grupost::kAbrev.name)},
        subject_key{c.wwTableNomAsg.FieldNamed(asignomt::kCod.name)},
        cod_tarea(c.wwTableNomAsg.FieldNamed(asignomt::kCodTarea.name)),
        cod_druv(c.wwTableNomAsg.FieldNamed(asignomt::kCodDruv.name)),
        cod_idi_druv(c.wwTableNomAsg.FieldNamed(asignomt::kCodIdiDruv.name)),
        room_key{c.wwTableAulas.FieldNamed(aulat::kAbrev.name)} {}
  // SOLUC
  Table::Field dia, hora, marco, prof, cod_grupo, tarea, asig, aula;
  // DIASHORAST: day, period number and mark; the period code
  Table::Field period_key[3];
  Table::Field cod_diho;
  // GRUPOST, ASIGNOMT and AULAT
  Table::Field group_key[1];
  Table::Field subject_key[1];
  Table::Field cod_tarea, cod_druv, cod_idi_druv;
  Table::Field room_key[1];
};

// A field of `width` holding the SOLUC code that `table` has in its ABREV (`key`), as it is (the
// row found holds that very text); an entry whose code is not in the table keeps its own, cut to
// the field.
bool PutCodeOrOwn(std::u16string& line, Table& table, std::span<const Table::Field> key,
                  const std::u16string& code, int width) {
  const bool found = table.Locate(key, {code});
  PutField(line, std::u16string_view(code).substr(0, found ? code.size() : width), width);
  return found;
}

// The session code of an entry: CODDIHO of the first DIASHORAST row with its day, period number
// and mark, read from that row alone; empty when none has them. An empty DIASHORAST is not
// searched, so that none of its fields is asked for.
std::u16string_view Period(Table& tramos, const ImportFields& f, EntryTexts& e) {
  const std::u16string_view marco = std::u16string_view(e.marco).substr(0, 1);
  if (tramos.RowCount() == 0 || !tramos.Locate(f.period_key, {e.dia, e.hora, marco})) {
    return {};
  }
  tramos.AsText(f.cod_diho, e.period);
  return e.period;
}

// The data record of the current SOLUC row, whose DIA is not 0, made in `line`.
void DataRecord(Components& c, const ImportFields& f, RunCounters* counters, EntryTexts& e,
                std::u16string& line) {
  Table& soluc = c.wwTableSoluc;
  Table& subjects = c.wwTableNomAsg;
  auto fallback = [&](bool found, PassedOver why) {
    if (!found) CountPassedOver(counters, kHorarioName, why);
  };
  line = u"1";

  soluc.AsText(f.hora, e.hora);
  soluc.AsText(f.dia, e.dia);
  soluc.AsText(f.marco, e.marco);
  const std::u16string_view period = Period(c.wwTableTramos, f, e);
  fallback(!period.empty(), PassedOver::kPeriodFallback);
  PutField(line, period, kPeriodWidth);
  PutField(line, DayLetter(e.dia), kDayWidth);

  soluc.AsText(f.prof, e.code);
  PutField(line, e.code, kTeacherWidth);

  soluc.AsText(f.cod_grupo, e.code);
  fallback(PutCodeOrOwn(line, c.wwTableGrupos, f.group_key, e.code, kGroupWidth),
           PassedOver::kGroupFallback);

  soluc.AsText(f.tarea, e.code);
  const bool task_found = subjects.Locate(f.subject_key, {e.code});
  if (task_found) subjects.AsText(f.cod_tarea, e.found);
  PutField(line, task_found ? std::u16string_view(e.found) : u"LEC", kTaskWidth);
  fallback(task_found, PassedOver::kTaskFallback);

  // A subject that is not in ASIGNOMT gets a blank field and no suffix: no DRUV code is made up.
  soluc.AsText(f.asig, e.code);
  const bool subject_found = subjects.Locate(f.subject_key, {e.code});
  e.suffix.clear();
  if (subject_found) {
    subjects.AsText(f.cod_druv, e.found);
    subjects.AsText(f.cod_idi_druv, e.suffix);
    e.suffix = SuffixPart(e.found, e.suffix);
  }
  PutField(line, subject_found ? std::u16string_view(e.found) : u"", kSubjectWidth);
  fallback(subject_found, PassedOver::kSubjectFallback);

  soluc.AsText(f.aula, e.code);
  fallback(PutCodeOrOwn(line, c.wwTableAulas, f.room_key, e.code, kRoomWidth),
           PassedOver::kRoomFallback);

  line += e.suffix;
}

// Centre code, header, one record per SOLUC row with DIA not 0, trailer.
void Import(const ImportContext& ctx) {
  const std::u16string centre = CentreCode(ctx.dirTxt);

  // The lines are kept in memory; DRUV_HORARIO.TXT is written only once the tables are closed and
  // the trailer is made, so that nothing reaches the disk before then.
  LineWriter out(ctx.dirTxt + std::u16string(kHorarioName));
  out.Add(HeaderRecord(centre, ctx.clock()));

  long long records = 0;
  {
    // Components left open by an error are released as `c` goes out of scope.
    Components c(ctx.table_folder);
    Table* const in_order[] = {&c.wwTableSoluc, &c.wwTableGrupos, &c.wwTableProfesor,
                               &c.wwTableAulas, &c.wwTableNomAsg, &c.wwTableTramos};
    for (Table* table : in_order) table->Open(Share::kExclusive, Access::kReadOnly);
    const ImportFields fields(c);

    EntryTexts texts;
    std::u16string line;  // one record at a time, in the same memory
    Table& soluc = c.wwTableSoluc;
    for (soluc.First(); !soluc.Eof(); soluc.Next()) {
      // DIA may be a number or a text field: the timetabler chooses. An entry with day 0 (or
      // none) is not placed; a text that is no whole number stops the run with the row named.
      if (soluc.AsInteger(fields.dia) == 0) {
        CountPassedOver(ctx.counters, kHorarioName, PassedOver::kDayZero);
        continue;
      }
      DataRecord(c, fields, ctx.counters, texts, line);
      out.Add(line);
      ++records;
    }

    for (Table* table : in_order) table->Close();
  }

  out.Add(TrailerRecord(centre, ctx.clock(), records));
  out.Commit();
  // Counted only once the file is in place: a run that stops writes nothing.
  CountRows(ctx.counters, kHorarioName, records);
}

}  // namespace

void ImportTimetable(const ImportContext& ctx) {
  try {
    Import(ctx);
  } catch (const std::bad_alloc&) {
    // Running out of memory stops the run naming the file it makes, never with the bare text of
    // the allocator's failure; the readers and the tables name their own files first.
    throw Error(Subst(u"Cannot create file \"%s\". Not enough memory",
                      {ctx.dirTxt + std::u16string(kHorarioName)}));
  }
}

}  // namespace tpd
