#include "report/horario/read.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/text.h"
#include "timetable/horario_record.h"
#include "transfer/Clipper.h"
#include "transfer/record_layouts.h"

namespace tpd {
namespace {

// The fields of a data record in their order after the record type. The import writes a value
// wider than its field whole, so a field may take more columns than its width: as many more as
// the value it comes from can hold. Group and room are cut to their fields; the subject's
// CODDRUV is as wide as its field.
struct FieldLayout {
  std::u16string_view name;  // as the warning names it
  int width;
  int most_extra;
};
enum FieldIndex { kPeriod, kDay, kTeacher, kGroup, kTask, kSubject, kRoom, kFieldCount };
constexpr std::array<FieldLayout, kFieldCount> kFields = {{
    {u"el periodo", kPeriodWidth, 10 - kPeriodWidth},     // CODDIHO holds 10 characters
    {u"el día", kDayWidth, 10},                           // DIA as read: up to 11 digits and sign
    {u"el profesor", kTeacherWidth, 10 - kTeacherWidth},  // PROF as read
    {u"el grupo", kGroupWidth, 0},
    {u"la tarea", kTaskWidth, 10 - kTaskWidth},  // CODTAREA holds 10 characters
    {u"la asignatura", kSubjectWidth, 0},
    {u"el aula", kRoomWidth, 0},
}};

// The shortest data record: the type and every field at its width.
constexpr int kShortestRecord = [] {
  int n = 1;
  for (const FieldLayout& f : kFields) n += f.width;
  return n;
}();
// The columns the fields after each one take at least: the import pads every field to its width.
constexpr std::array<int, kFieldCount> kWidthAfter = [] {
  std::array<int, kFieldCount> after{};
  for (int i = kFieldCount - 2; i >= 0; --i) after[i] = after[i + 1] + kFields[i + 1].width;
  return after;
}();
// The trailer's count follows its name, centre code and date and time.
constexpr int kCountColumn = 2 + kRecordNameWidth + kCentreWidth + kStampWidth;

// One way of cutting a line into fields: each field's value and the columns it took beyond its
// width, and how many of the values the DRUV files know.
struct Cutting {
  std::array<std::u16string_view, kFieldCount> values;
  std::array<int, kFieldCount> extra{};
  std::u16string_view suffix;
  int known = 0;    // values the DRUV files know
  int unknown = 0;  // values a file that is there does not know, and values cut out of place
};

// Counts a value as known (+1), unknown to a file that is there (-1) or neither (0).
int Verdict(const CodeNames& codes, std::u16string_view value) {
  if (value.empty() || !codes.present) return 0;
  return codes.Knows(value) ? 1 : -1;
}

int FieldVerdict(int field, std::u16string_view value, const School& s) {
  switch (field) {
    case kPeriod:
      if (value.empty() || !s.sessions_present) return 0;
      return s.sessions.count(value) ? 1 : -1;
    case kDay:
      return DayIndex(value) >= 0 ? 1 : -1;
    case kTeacher:
      return Verdict(s.teachers, value);
    case kGroup:
      return Verdict(s.groups, value);
    case kTask:
      return value == kLessonTask ? 1 : Verdict(s.tasks, value);
    case kSubject:
      return Verdict(s.subjects, value);
    default:
      return Verdict(s.rooms, value);
  }
}

// The subject with its suffix, which the subjects file knows as a pair.
int SuffixVerdict(std::u16string_view subject, std::u16string_view suffix, const School& s) {
  return subject.empty() ? 0 : Verdict(s.subject_keys, SubjectKey(subject, suffix));
}

void Tally(Cutting& c, int verdict) {
  if (verdict > 0) ++c.known;
  if (verdict < 0) ++c.unknown;
}

// The value of `field` at 0-based column `pos`, `width` columns, into the cutting; true when it
// seems to begin with a blank. A value never does: one that seems to was cut in the wrong place.
bool CutValue(Cutting& c, int field, std::u16string_view line, std::size_t pos, std::size_t width) {
  const std::u16string_view raw = pos < line.size() ? line.substr(pos, width) : u"";
  c.values[field] = AllTrimView(raw);
  return !c.values[field].empty() && raw[0] == u' ';
}

// Every cutting of `line` from field `field` at 0-based column `pos` on; the one whose values the
// DRUV files know best goes to `best` (on a tie, the one with the fewest extra columns, tried
// first). A field takes extra columns only when its value fills its width and ends in no blank,
// and leaves the fields after it their widths.
void Search(std::u16string_view line, int field, std::size_t pos, Cutting current, Cutting& best,
            const School& s) {
  if (field == kFieldCount) {
    current.suffix = AllTrimView(line.substr(std::min(pos, line.size())));
    Tally(current, SuffixVerdict(current.values[kSubject], current.suffix, s));
    if (current.known - current.unknown > best.known - best.unknown) best = current;
    return;
  }
  const FieldLayout& layout = kFields[field];
  for (int extra = 0; extra <= layout.most_extra; ++extra) {
    const std::size_t end = pos + layout.width + extra;
    if (extra > 0 && (end + kWidthAfter[field] > line.size() || line[end - 1] == u' ' ||
                      line[pos + layout.width - 1] == u' ')) {
      continue;
    }
    Cutting next = current;
    next.extra[field] = extra;
    if (CutValue(next, field, line, pos, end - pos)) ++next.unknown;
    Tally(next, FieldVerdict(field, next.values[field], s));
    Search(line, field + 1, end, next, best, s);
  }
}

// The values of a data record at the format's columns; when a value there begins with a blank
// (the line was moved by a wider value), the cutting whose values the DRUV files know best, with a
// warning naming the fields that took extra columns.
HorarioEntry ReadEntry(long number, std::u16string_view line, const School& s,
                       std::vector<HorarioWarning>& warnings) {
  Cutting best;
  bool astray = false;
  std::size_t pos = 1;
  for (int i = 0; i < kFieldCount; ++i) {
    astray = CutValue(best, i, line, pos, kFields[i].width) || astray;
    pos += kFields[i].width;
  }
  best.suffix = AllTrimView(pos < line.size() ? line.substr(pos) : u"");
  if (astray) {
    // Scored as worse than any cutting: the first one the search tries, the format's own, stands
    // unless another is known better.
    best.unknown = std::numeric_limits<int>::max();
    Search(line, 0, 1, Cutting{}, best, s);
  }
  std::u16string wider;
  int shift = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    if (best.extra[i] == 0) continue;
    shift += best.extra[i];
    wider += std::u16string(wider.empty() ? u"" : u", ") + std::u16string(kFields[i].name) + u" «" +
             std::u16string(best.values[i]) + u"» ocupa " +
             IntToText(kFields[i].width + best.extra[i]) + u" columnas de " +
             IntToText(kFields[i].width);
  }
  if (shift > 0) {
    warnings.push_back({WarningKind::kMalformed,
                        {number},
                        Place(number) + u": " + wider + u"; lo que sigue va " +
                            Counted(shift, u"columna", u"columnas") + u" a la derecha"});
  }
  const auto& v = best.values;
  auto text = [](std::u16string_view t) { return std::u16string(t); };
  return {number,         text(v[kPeriod]),  text(v[kDay]),     text(v[kTeacher]), text(v[kGroup]),
          text(v[kTask]), text(v[kSubject]), text(best.suffix), text(v[kRoom])};
}

}  // namespace

std::u16string Place(long line) { return std::u16string(kHorarioName) + u":" + IntToText(line); }

std::u16string Counted(long long n, std::u16string_view one, std::u16string_view many) {
  return IntToText(n) + u" " + std::u16string(n == 1 ? one : many);
}

HorarioFile ReadHorario(const std::vector<std::u16string>& lines, const School& school) {
  HorarioFile f;
  auto warn = [&](long number, std::u16string_view text) {
    f.warnings.push_back(
        {WarningKind::kMalformed, {number}, Place(number) + u": " + std::u16string(text)});
  };
  std::size_t first = 0;
  if (!lines.empty() && !lines[0].empty() && lines[0][0] == u'0') {
    // The record name, as DRUV compares it: trimmed, whatever the case of a-z.
    const std::u16string name = Field(lines[0], 2, kRecordNameWidth);
    if (UpperAscii(name) != kHorarioName) {
      warn(1,
           u"la cabecera no es la de " + std::u16string(kHorarioName) + u" sino «" + name + u"»");
    }
    f.centre = Field(lines[0], 2 + kRecordNameWidth, kCentreWidth);
    f.stamp = Copy(lines[0], 2 + kRecordNameWidth + kCentreWidth, kStampWidth);
    first = 1;
  } else {
    warn(1, u"falta la cabecera: la primera línea no empieza por 0");
  }

  long data_records = 0;
  bool trailer = false;
  for (std::size_t i = first; i < lines.size(); ++i) {
    const std::u16string& line = lines[i];
    const long number = static_cast<long>(i) + 1;
    if (trailer) {
      warn(number, u"línea detrás del registro final");
    } else if (line.empty()) {
      ++data_records;
      warn(number, u"línea vacía");
    } else if (line[0] == u'9') {
      trailer = true;
      const std::u16string count = Copy(line, kCountColumn, static_cast<int>(line.size()));
      if (count != IntToText(data_records)) {
        warn(number, u"el registro final cuenta «" + count + u"» registros y hay " +
                         IntToText(data_records));
      }
    } else if (line[0] == u'0') {
      warn(number, u"cabecera repetida");
    } else {
      ++data_records;
      if (line[0] != u'1') {
        warn(number, u"empieza por «" + line.substr(0, 1) + u"» y no por 1, como un registro");
        continue;
      }
      if (line.size() < static_cast<std::size_t>(kShortestRecord)) {
        warn(number, u"línea corta: " + IntToText(static_cast<long long>(line.size())) +
                         u" caracteres, y un registro tiene al menos " +
                         IntToText(kShortestRecord));
      }
      f.entries.push_back(ReadEntry(number, line, school, f.warnings));
    }
  }
  if (!trailer)
    warn(std::max<long>(1, static_cast<long>(lines.size())), u"falta el registro final");
  return f;
}

}  // namespace tpd
