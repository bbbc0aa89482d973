#include "report/horario/school.h"

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <system_error>

#include "base/error.h"
#include "base/text.h"
#include "export/export_run.h"
#include "export/record_rules.h"
#include "platform/file_system.h"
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
  const std::u16string path = dirTxt + std::u16string(file);
  if (!FileExists(path)) return false;
  try {
    ForEachLineOfWholeFile(path, [&](std::u16string_view line) {
      if (IsDataRecord(line, record_name)) each(line);
      return true;
    });
  } catch (const Error& e) {
    throw Error(Subst(u"No se puede leer %s: %s", {path, e.text()}));
  }
  return true;
}

// The first record of a code gives its name, as the export keeps the first row of a code.
void Add(CodeNames& codes, std::u16string code, std::u16string name) {
  codes.names.emplace(std::move(code), std::move(name));
}

// Quiet: the export's messages about missing files say nothing the page does not say itself.
class Silent : public FrontEnd {
 public:
  void ShowMessage(std::u16string_view) override {}
  void SetBusy(bool) override {}
};

}  // namespace

std::u16string_view CodeNames::NameOf(std::u16string_view code) const {
  const auto found = names.find(code);
  return found == names.end() ? std::u16string_view() : std::u16string_view(found->second);
}

std::u16string SubjectKey(std::u16string_view subject, std::u16string_view suffix) {
  return CompositeKey({subject, suffix});
}

School ReadSchool(const std::u16string& dirTxt) {
  namespace l = layouts;
  School s;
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
        s.sessions.emplace(
            Cut(line, l::sesiones::kCode),
            Session{Cut(line, l::sesiones::kDay), ClockTime(Cut(line, l::sesiones::kStart)),
                    ClockTime(Cut(line, l::sesiones::kEnd))});
      });
  s.planned = PlannedHours(dirTxt, s.plan_missing);
  return s;
}

namespace {

// TEMPORARY: runs the whole export into a scratch table folder and reads back its ASIGT, until
// the export can run dry against tables in memory; then this body reads those rows instead.
std::optional<std::vector<Planned>> AsigtRows(const std::u16string& dirTxt, std::u16string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path scratch =
      fs::temp_directory_path(ec) / ("tpd-horario-" + std::to_string(std::random_device{}()));
  if (ec || !fs::create_directory(scratch, ec)) {
    why = u"no se pudo preparar el cálculo de las horas";
    return std::nullopt;
  }
  std::optional<std::vector<Planned>> planned;
  try {
    int estado = 0;
    Silent quiet;
    ExportContext ctx{dirTxt, scratch.u16string(), estado, quiet};
    ExportSteps(ctx);
    Table asigt(scratch.u16string(), u"ASIGT.DBF");
    asigt.Open(Share::kShared, Access::kReadOnly);
    planned.emplace();
    for (asigt.First(); !asigt.Eof(); asigt.Next()) {
      planned->push_back({asigt.AsText(u"CGRUP"), asigt.AsText(u"CASIGDRUV"),
                          asigt.AsText(u"CODIDIDRUV"), asigt.AsNumber(u"HORAS")});
    }
    asigt.Close();
  } catch (const Error& e) {
    planned.reset();
    why = u"la exportación se detendría: " + e.text();
  }
  fs::remove_all(scratch, ec);
  return planned;
}

}  // namespace

std::optional<std::vector<Planned>> PlannedHours(const std::u16string& dirTxt,
                                                 std::u16string& why) {
  // Without either file the export writes no weekly hours.
  for (std::u16string_view file :
       {layouts::asignatgrupo::kFileName, layouts::asignatcurso::kFileName}) {
    if (!FileExists(dirTxt + std::u16string(file))) {
      why = u"falta " + std::u16string(file);
      return std::nullopt;
    }
  }
  return AsigtRows(dirTxt, why);
}

}  // namespace tpd
