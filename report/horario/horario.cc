/*
 * Builds and writes the check page for the timetable file in a folder and returns its summary.
 * MakeHorarioPage reads the timetable, the optional file to compare with and the school tables;
 * CheckHorario runs the checks and makes the page text; WritePageFile then replaces the page file.
 * Every read and check comes before the write, so when one of them throws an Error, an existing
 * page is left as it was.
 */
#include "report/horario/horario.h"

#include <algorithm>

#include "base/error.h"
#include "base/paths.h"
#include "base/text.h"
#include "platform/file_system.h"
#include "platform/replace_file.h"
#include "report/horario/page.h"
#include "timetable/horario_record.h"
#include "transfer/transfer_file.h"

namespace tpd {
namespace {

std::vector<std::u16string> ReadLines(const std::u16string& path, std::u16string_view missing) {
  // Checked first so that a missing file gets the caller's own message with its path, not a read
  // error.
  if (!FileExists(path)) throw Error(std::u16string(missing) + path);
  try {
    return ReadWholeFile(path);
  } catch (const Error& e) {
    throw CannotRead(path, e);
  }
}

// The page replaces a file of its name in one step, as every file the program writes does.
void WritePageFile(const std::u16string& path, std::string_view bytes) {
  FileReplacement out;
  // Each step runs only if those before it succeeded, so the code reported is that of the first
  // step that failed.
  FileStatus status = out.Begin(path);
  if (status.ok()) status = out.Write(bytes);
  if (status.ok()) status = out.Commit();
  if (!status.ok()) {
    throw Error(
        Subst(u"No se puede escribir la página %s: %s", {path, SystemErrorText(status.code)}));
  }
}

// The name of a file without its folder.
std::u16string NameOf(const std::u16string& path) { return path.substr(FolderOf(path).size()); }

}  // namespace

HorarioReport CheckHorario(const std::vector<std::u16string>& lines, const School& school,
                           const std::vector<std::u16string>* other_lines,
                           std::u16string_view other_name) {
  HorarioReport r;
  r.file = ReadHorario(lines, school);
  // Each batch is sorted by its first line on its own, a warning without lines counting as 0 and
  // coming first, then appended; warnings stay grouped as clashes, plans, untranslated codes and
  // the reader's own.
  auto add = [&](std::vector<HorarioWarning> more) {
    std::stable_sort(
        more.begin(), more.end(), [](const HorarioWarning& a, const HorarioWarning& b) {
          return (a.lines.empty() ? 0 : a.lines[0]) < (b.lines.empty() ? 0 : b.lines[0]);
        });
    r.warnings.insert(r.warnings.end(), more.begin(), more.end());
  };
  add(Clashes(r.file.entries));
  if (school.planned) add(PlannedAgainstPlaced(r.file.entries, *school.planned));
  add(Untranslated(r.file.entries, school));
  add(r.file.warnings);
  if (other_lines) {
    r.other = ReadHorario(*other_lines, school);
    // The other file is the before and this one the after; the changes point into r.other and
    // r.file, so they hold only while those entries stay in place.
    r.changes = Compare(r.other.entries, r.file.entries);
  }
  r.page = HorarioPage(
      {r.file, school, r.warnings, other_lines ? &r.changes : nullptr, std::u16string(other_name)},
      r.counts);
  return r;
}

HorarioResult MakeHorarioPage(const HorarioRequest& request) {
  const std::u16string dirTxt = request.folder + std::u16string(PathSeparator());
  if (!FolderExists(dirTxt)) throw Error(u"No existe la carpeta " + request.folder);
  const std::vector<std::u16string> lines =
      ReadLines(dirTxt + std::u16string(kHorarioName), u"No existe el horario ");
  std::vector<std::u16string> other;
  if (!request.compare_with.empty()) {
    other = ReadLines(request.compare_with, u"No existe el horario que comparar ");
  }
  const School school = ReadSchool(dirTxt, request.table_folder);
  const HorarioReport r = CheckHorario(
      lines, school, request.compare_with.empty() ? nullptr : &other, NameOf(request.compare_with));

  HorarioResult result;
  // Without a page path given, horario.html in the timetable's folder.
  result.page = request.page.empty() ? JoinPath(request.folder, u"horario.html") : request.page;
  WritePageFile(result.page, r.page);
  result.lines = {
      u"Entradas: " + IntToText(static_cast<long long>(r.file.entries.size())),
      u"Grupos: " + IntToText(static_cast<long long>(r.counts.groups)) + u"; profesores: " +
          IntToText(static_cast<long long>(r.counts.teachers)) + u"; aulas: " +
          IntToText(static_cast<long long>(r.counts.rooms)),
      u"Choques: " + IntToText(static_cast<long long>(r.counts.clashes)),
      u"Avisos: " + IntToText(static_cast<long long>(r.warnings.size())),
  };
  if (!request.compare_with.empty()) {
    result.lines.push_back(u"Cambios: " + IntToText(static_cast<long long>(r.changes.size())));
  }
  result.lines.push_back(u"Página: " + result.page);
  // 1 for any warning, clashes included; changes alone leave it 0.
  result.status = r.warnings.empty() ? 0 : 1;
  return result;
}

}  // namespace tpd
