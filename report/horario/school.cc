/*
 * Gathers what the DRUV files in a folder say about the school into one School. For subjects,
 * tasks, teachers, rooms and groups it builds code-to-name maps, with subjects also keyed by
 * subject and suffix. It reads the sessions with their day and clock times, and gets the planned
 * weekly hours from a dry run of the export. Each `present` flag records whether the file exists,
 * so a missing file is told apart from a code the file lacks. A file that exists but cannot be
 * read raises an Error naming its path.
 */
#include "report/horario/school.h"

#include <functional>
#include <string>

#include "base/error.h"
#include "base/text.h"
#include "export/export_run.h"
#include "export/record_rules.h"
#include "platform/file_system.h"
#include "tables/pelcarin_tables.h"
#include "tables/table.h"
#include "transfer/Clipper.h"
#include "transfer/record_layouts.h"
#include "transfer/transfer_file.h"

namespace tpd {
namespace {

// Hands each data record of `file` to `each`; false when the folder lacks the file. The files
// only give names and times here, so they are all read whole, the reading that honours a
// byte-order mark.
bool ForEachRecord(const std::u16string& dirTxt, std::u16string_view file,
                   std::u16string_view record_name,
                   const std::function<void(std::u16string_view)>& each) {
  // The path is a plain concatenation, so dirTxt must already end in a separator.
  const std::u16string path = dirTxt + std::u16string(file);
  if (!FileExists(path)) return false;
  try {
    ForEachLineOfWholeFile(path, [&](std::u16string_view line) {
      // Only the data records of the named record type reach `each`.
      if (IsDataRecord(line, record_name)) each(line);
      return true;
    });
  } catch (const Error& e) {
    // Re-raised with the path in the message, so the user sees which file failed.
    throw CannotRead(path, e);
  }
  return true;
}

// The first record of a code gives its name, as the export keeps the first row of a code.
void Add(CodeNames& codes, std::u16string code, std::u16string name) {
  // emplace never replaces an existing key. If two records share a code, the first record's name
  // is kept and the later one is dropped.
  codes.names.emplace(std::move(code), std::move(name));
}

// Quiet: the export's messages about missing files say nothing the page does not say itself.
class Silent : public FrontEnd {
 public:
  // Drops every message and busy state the dry export run would report.
  void ShowMessage(std::u16string_view) override {}
  void SetBusy(bool) override {}
};

}  // namespace

// Returns an empty view for an unknown code, which the page takes as "no name". The view points
// into `names` and is valid only while the map is unchanged.
std::u16string_view CodeNames::NameOf(std::u16string_view code) const {
  const auto found = names.find(code);
  return found == names.end() ? std::u16string_view() : std::u16string_view(found->second);
}

std::u16string SubjectKey(std::u16string_view subject, std::u16string_view suffix) {
  std::u16string key;
  AppendKeyPart(key, subject);
  AppendKeyPart(key, suffix);
  return key;
}

Error CannotRead(const std::u16string& path, const Error& why) {
  return Error(Subst(u"No se puede leer %s: %s", {path, why.text()}));
}

School ReadSchool(const std::u16string& dirTxt, const std::u16string& table_folder) {
  namespace l = layouts;
  School s;
  // Both maps come from the same file, so they share one flag.
  s.subjects.present = s.subject_keys.present =
      ForEachRecord(dirTxt, l::asignat::kFileName, l::asignat::kRecordName, [&](auto line) {
        const std::u16string code = Cut(line, l::asignat::kCode);
        const std::u16string name = Cut(line, l::asignat::kName);
        Add(s.subjects, code, name);
        Add(s.subject_keys, SubjectKey(code, Cut(line, l::asignat::kSuffix)), name);
      });
  s.tasks.present =
      ForEachRecord(dirTxt, l::actividades::kFileName, l::actividades::kRecordName, [&](auto line) {
        Add(s.tasks, Cut(line, l::actividades::kTask), Cut(line, l::actividades::kName));
      });
  s.teachers.present = ForEachRecord(
      dirTxt, l::prof::kFileName, l::prof::kRecordName,
      [&](auto line) { Add(s.teachers, Cut(line, l::prof::kCode), Cut(line, l::prof::kName)); });
  s.rooms.present = ForEachRecord(
      dirTxt, l::aulas::kFileName, l::aulas::kRecordName,
      [&](auto line) { Add(s.rooms, Cut(line, l::aulas::kCode), AllTrim(RoomName(line))); });
  s.groups.present =
      ForEachRecord(dirTxt, l::grupo::kFileName, l::grupo::kRecordName, [&](auto line) {
        Add(s.groups, Cut(line, l::grupo::kCode), Cut(line, l::grupo::kBracketed));
      });
  s.sessions_present =
      ForEachRecord(dirTxt, l::sesiones::kFileName, l::sesiones::kRecordName, [&](auto line) {
        // A repeated session code keeps its first record, as emplace does not overwrite.
        s.sessions.emplace(
            Cut(line, l::sesiones::kCode),
            Session{Cut(line, l::sesiones::kDay), ClockTime(Cut(line, l::sesiones::kStart)),
                    ClockTime(Cut(line, l::sesiones::kEnd))});
      });
  // An empty result leaves the reason in plan_missing for the page's plan section.
  s.planned = PlannedHours(dirTxt, table_folder, s.plan_missing);
  return s;
}

std::optional<std::vector<Planned>> PlannedHours(const std::u16string& dirTxt,
                                                 const std::u16string& table_folder,
                                                 std::u16string& why) {
  // Without either file the export writes no weekly hours.
  for (std::u16string_view file :
       {layouts::asignatgrupo::kFileName, layouts::asignatcurso::kFileName}) {
    // Either file missing stops the search early, and the reason names the first missing file in
    // the order listed.
    if (!FileExists(dirTxt + std::u16string(file))) {
      why = u"falta " + std::u16string(file);
      return std::nullopt;
    }
  }
  // The export run dry, its tables in memory: the ASIGT rows it would write.
  namespace asigt = pelcarin::asigt;
  try {
    int estado = 0;
    Silent quiet;
    DryTables dry;
    ExportContext ctx{dirTxt, table_folder, estado, quiet};
    // Must be set before ExportSteps so the run writes its tables to `dry`. The Table below then
    // reads ASIGT from there.
    ctx.dry = &dry;
    ExportSteps(ctx);
    Table rows(table_folder, std::u16string(asigt::kName), {}, &dry);
    rows.Open(Share::kShared, Access::kReadOnly);
    const Table::Field group = rows.FieldNamed(asigt::kCGrup.name),
                       subject = rows.FieldNamed(asigt::kCAsigDruv.name),
                       suffix = rows.FieldNamed(asigt::kCodIdiDruv.name),
                       hours = rows.FieldNamed(asigt::kHoras.name);
    std::vector<Planned> planned;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      planned.push_back({rows.AsText(group), rows.AsText(subject), rows.AsText(suffix),
                         rows.AsNumber(hours)});
    }
    rows.Close();
    return planned;
  } catch (const Error& e) {
    why = u"la exportación se detendría: " + e.text();
    return std::nullopt;
  }
}

}  // namespace tpd
