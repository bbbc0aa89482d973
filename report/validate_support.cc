/*
 * Gathers what a check of the transfer files finds into a Validation and holds the per-line tests
 * that every step check shares. Findings::Add is the one way into the Validation: it appends each
 * finding and raises the stop flag for kStops. The width tests measure a value in ANSI code-page
 * bytes and predict what a table field would keep, and CheckRecord runs a short-line test before
 * them. ForEachLine and ReadWhole turn a reader's Error into a stopping finding and a false
 * result, so the exception never leaves a step check.
 */
#include "report/validate_support.h"

#include "transfer/Clipper.h"
#include "platform/codepage.h"
#include "base/error.h"
#include "platform/file_system.h"
#include "base/text.h"
#include "transfer/transfer_file.h"

namespace tpd {

void Findings::Add(std::u16string_view file, long long line, FindingKind kind,
                   std::u16string text) {
  // The flag only ever goes up: a later finding of another kind leaves it set.
  if (kind == FindingKind::kStops) v_.stops = true;
  v_.findings.push_back(Finding{std::u16string(file), line, kind, std::move(text)});
}

std::u16string Stored(std::u16string_view value, int width) {
  std::string bytes = EncodeAnsi(value);
  // Widths count code-page bytes, not characters. Only a value longer than the field is re-encoded
  // to at most `width` bytes, and both paths then drop trailing blanks, so "AB  " in width 10
  // comes back as "AB".
  if (bytes.size() > static_cast<size_t>(width)) {
    bytes = EncodeWholeCharacters(AnsiCodePage(), value, static_cast<size_t>(width));
  }
  while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
  return DecodeAnsi(bytes);
}

std::u16string Quote(std::u16string_view text) {
  return u"«" + std::u16string(text) + u"»";
}

void CheckWidth(Findings& out, std::u16string_view file, long long line_no,
                std::u16string_view field_name, std::u16string_view value, int width) {
  const std::string bytes = EncodeAnsi(value);
  // The else branch runs only when the value fits. A value that both overflows and holds
  // characters the code page cannot take is therefore reported once, as cut.
  if (bytes.size() > static_cast<size_t>(width)) {
    out.Add(file, line_no, FindingKind::kCut,
            std::u16string(field_name) + u" " + Quote(value) + u" ocupa " +
                IntToText(static_cast<long long>(bytes.size())) + u" bytes y se corta a " +
                IntToText(width) + u": " + Quote(Stored(value, width)));
  } else if (DecodeAnsi(bytes) != value) {
    // A character that the code page cannot hold is stored as "?".
    out.Add(file, line_no, FindingKind::kCut,
            std::u16string(field_name) + u" " + Quote(value) +
                u" tiene caracteres que la tabla no admite y se guardan como ?");
  }
}

void CheckRecord(Findings& out, std::u16string_view file, long long line_no,
                 std::u16string_view line, std::initializer_list<Column> needed,
                 std::initializer_list<Column> fields) {
  std::u16string unreached;
  for (const Column& f : needed) {
    // A field counts as reached once the line is at least as long as its first column. Every
    // unreached field joins one list, so a short line gives a single finding that names them all.
    if (line.size() >= static_cast<size_t>(f.first)) continue;
    if (!unreached.empty()) unreached += u", ";
    unreached += std::u16string(f.name) + u" (columna " + IntToText(f.first) + u")";
  }
  if (!unreached.empty()) {
    out.Add(file, line_no, FindingKind::kShortLine,
            u"la línea tiene " + IntToText(static_cast<long long>(line.size())) +
                u" caracteres y no llega a " + unreached + u": quedan vacíos");
  }
  for (const Column& f : fields) {
    if (f.stored > 0) CheckWidth(out, file, line_no, f.name, Cut(line, f), f.stored);
  }
}

bool DataRecordOrReport(Findings& out, std::u16string_view file, long long line_no,
                        std::u16string_view line, std::u16string_view record_name) {
  if (IsDataRecord(line, record_name)) return true;
  if (!IsHeaderOrTrailer(line)) {
    out.Add(file, line_no, FindingKind::kPassedOver,
            u"el registro lleva el nombre del fichero (" + std::u16string(record_name) +
                u") sin ser cabecera ni cierre: se pasa por alto");
  }
  return false;
}

namespace {

void ReportReadError(Findings& out, std::u16string_view file, long long line_no,
                     const std::u16string& error) {
  out.Add(file, line_no, FindingKind::kStops,
          u"no se puede leer: " + error + u" (la exportación se detendría)");
}

}  // namespace

bool ForEachLine(Findings& out, const std::u16string& dirTxt, std::u16string_view file,
                 const std::function<void(long long, const std::u16string&)>& each) {
  // Declared outside the try so the catch can report how far reading got. It stays 0 when the file
  // fails to open.
  long long line_no = 0;
  try {
    LineReader reader(dirTxt + std::u16string(file));
    while (!reader.AtEnd()) each(++line_no, reader.ReadLine());
    reader.Close();
    return true;
  } catch (const Error& e) {
    // The catch also takes an Error thrown by `each`, which is reported as a read failure in the
    // same way.
    ReportReadError(out, file, line_no, e.text());
  }
  return false;
}

bool ReadWhole(Findings& out, const std::u16string& dirTxt, std::u16string_view file,
               std::vector<std::u16string>& lines) {
  try {
    lines = ReadWholeFile(dirTxt + std::u16string(file));
    return true;
  } catch (const Error& e) {
    ReportReadError(out, file, 0, e.text());
  }
  return false;
}

}  // namespace tpd

namespace tpd {

bool MainInputPresent(Findings& out, const std::u16string& dirTxt, std::u16string_view file,
                      std::u16string_view message) {
  if (FileExists(dirTxt + std::u16string(file))) return true;
  out.Add(file, 0, FindingKind::kMissingFile, std::u16string(message));
  // Besides the finding, the Validation is marked as missing its main file, and the false result
  // tells the caller to skip the step.
  out.MainFileMissing();
  return false;
}

}  // namespace tpd
