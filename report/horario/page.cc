/*
 * Builds the printable timetable page from a read file, the school's codes, the warnings and,
 * optionally, the changes from another file. Page first sorts the entries it can place into grids:
 * rows of periods ordered by time, the days that occur, and one grid per group, teacher and room
 * code. Then it writes, in order, the head with its counts and links, the changes, the warnings by
 * kind and every grid. Cells link to warning and change items by anchors built from their vector
 * indices, and links reach grids by one running number. Page keeps references to PageParts and
 * pointers into its entries, so the parts must outlive the write.
 */
#include "report/horario/page.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

#include "base/text.h"
#include "timetable/horario_record.h"
#include "transfer/record_layouts.h"

namespace tpd {
namespace {

// A4 landscape with every grid on a page of its own. The grids take the page's width and no
// more: the columns share it evenly and a long code breaks inside its cell, so that nothing is cut
// at the right edge when printed.
constexpr std::string_view kStyle = R"(
@page { size: A4 landscape; margin: 10mm; }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 10pt;
       margin: 1em auto; padding: 0 1em; max-width: 100em; }
h1 { font-size: 1.5em; margin: 0 0 .3em; }
h2 { font-size: 1.25em; margin: 1.2em 0 .3em; }
h3 { font-size: 1.05em; margin: .8em 0 .2em; }
nav p { margin: .2em 0; }
nav a { margin-right: .5em; }
li { margin: .15em 0; overflow-wrap: anywhere; }
.bien { color: #176b2c; font-weight: bold; }
section.rejilla { break-before: page; margin-top: 1.5em; }
table { border-collapse: collapse; width: 100%; table-layout: fixed; }
caption { caption-side: top; text-align: left; font-weight: bold; font-size: 1.2em;
          padding: .2em 0; }
th, td { border: 1px solid #777; padding: 2px 3px; vertical-align: top; overflow-wrap: anywhere; }
thead th { background: #e8e8e8; }
col.hora { width: 7.5em; }
tbody th { font-weight: normal; background: #f4f4f4; text-align: left; white-space: nowrap; }
.c { padding: 1px 2px; }
.c + .c { border-top: 1px dotted #999; }
.choque { background: #fbd5d5; }
.nuevo { background: #d7f5dc; }
.movido { background: #fff2c2; }
a.marca { font-weight: bold; color: #a00; text-decoration: none; }
.nuevo a.marca, .movido a.marca { color: #555; }
)";

// The three kinds of grid and what each cell item shows besides the subject.
enum class Of { kGroup, kTeacher, kRoom };
// The position of each kind in kGridKinds must equal its Of value: grids_ is indexed by
// static_cast<int>(of), and Head reads grids_[0], [1] and [2] as groups, teachers and rooms.
struct GridKind {
  Of of;
  std::u16string_view title, plural;
};
constexpr std::array<GridKind, 3> kGridKinds = {{
    {Of::kGroup, u"Grupo", u"Grupos"},
    {Of::kTeacher, u"Profesor", u"Profesores"},
    {Of::kRoom, u"Aula", u"Aulas"},
}};

// Returns a reference into the entry, so the entry must outlive the code that is read through it.
const std::u16string& CodeOf(const HorarioEntry& e, Of of) {
  return of == Of::kGroup ? e.group : of == Of::kTeacher ? e.teacher : e.room;
}

// The name of what an entry teaches or does: a task's; a subject's by the subject with its suffix
// where the subjects file has the pair, else by its DRUV code.
std::u16string_view NameOfWhat(const School& s, const HorarioEntry& e) {
  // An entry with no subject is a task, named from the tasks file; an unknown code gives an empty
  // name.
  if (e.subject.empty()) return s.tasks.NameOf(e.task);
  // The pair key is built by SubjectKey, as the subjects file's records were, so both sides match
  // only when they are built the same way.
  const auto keyed = s.subject_keys.names.find(SubjectKey(e.subject, e.suffix));
  return keyed != s.subject_keys.names.end() ? std::u16string_view(keyed->second)
                                             : s.subjects.NameOf(e.subject);
}

// ddmmyyyyhhnn as dd/mm/yyyy hh:nn; anything else as it stands.
std::u16string Stamp(const std::u16string& s) {
  // Only exactly twelve ASCII digits are reformatted, as 2/2/4 then 2:2. An empty stamp or one of
  // eleven digits is returned as is.
  if (s.size() != 12 ||
      !std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
    return s;
  }
  return s.substr(0, 2) + u"/" + s.substr(2, 2) + u"/" + s.substr(4, 4) + u" " + s.substr(8, 2) +
         u":" + s.substr(10, 2);
}

// Used for ids and counts in the UTF-8 page, where no escaping is needed.
std::string Text(long long n) { return std::to_string(n); }

class Page {
 public:
  // Only references are kept, so `p` and `counts` must outlive the Page; Head fills `counts`.
  Page(const PageParts& p, PageCounts& counts) : p_(p), counts_(counts) {}
  std::string Write();

 private:
  void Head();
  void Changes();
  void Warnings();
  void Grid(const GridKind& kind, const std::u16string& code,
            const std::vector<const HorarioEntry*>& entries);
  void Item(const GridKind& kind, const std::vector<const HorarioEntry*>& same);
  std::u16string ChangeText(const HorarioChange& c) const;
  void PlaceRows();

  const PageParts& p_;
  PageCounts& counts_;
  std::string out_;
  // The rows every grid has: the periods of the sessions file by their times, then the period
  // codes it lacks; the row of each period code; the days that occur, Monday first.
  std::vector<std::u16string> rows_;
  std::vector<std::string> row_heads_;  // each row's opening as HTML
  std::string grid_head_;               // what follows a grid's caption: its columns and days
  ByText<int> row_of_;
  std::vector<int> days_;
  // What a cell marks: the clash warning and the change of each line.
  std::multimap<long, std::size_t> clash_of_;  // a line may be in a teacher's and a room's clash
  std::map<long, std::size_t> change_of_;
  // The grids in the order of the links: per kind, per code, its entries in line order.
  std::array<std::map<std::u16string, std::vector<const HorarioEntry*>>, 3> grids_;
};

// Has to run before everything else in Write. Head, Grid and ChangeText read row_of_, rows_, days_
// and grids_, which are filled only here.
void Page::PlaceRows() {
  // Session codes that share the same start and end become one row. The map orders rows by the
  // start text and then the end text, so times are expected to sort as text, such as zero-padded
  // hh:mm.
  std::map<std::pair<std::u16string, std::u16string>, std::vector<std::u16string>> by_time;
  for (const auto& [code, session] : p_.school.sessions)
    by_time[{session.start, session.end}].push_back(code);
  for (const auto& [time, codes] : by_time) {
    // Every code with that time points to the same row, and that row is the one about to be
    // pushed.
    for (const std::u16string& code : codes) row_of_[code] = static_cast<int>(rows_.size());
    rows_.push_back(time.first + u"–" + time.second);
  }
  std::array<bool, 7> day_used{};
  for (const HorarioEntry& e : p_.file.entries) {
    if (!Placeable(e)) continue;  // listed as untranslated
    day_used[DayIndex(e.day)] = true;
    // A period the sessions file lacks gets its own row after all the timed rows, in the order the
    // file first uses it. Its head then shows the raw code.
    if (row_of_.find(e.period) == row_of_.end()) {
      row_of_[e.period] = static_cast<int>(rows_.size());
      rows_.push_back(e.period);
    }
    for (const GridKind& kind : kGridKinds) {
      const std::u16string& code = CodeOf(e, kind.of);
      // An entry with no teacher, say, is left out of the teacher grids but still shows in its
      // group and room grids. A grid exists only for a code that some placeable entry uses.
      if (!code.empty()) grids_[static_cast<int>(kind.of)][code].push_back(&e);
    }
  }
  for (int d = 0; d < 7; ++d) {
    if (day_used[d]) days_.push_back(d);
  }
  for (const std::u16string& row : rows_) row_heads_.push_back("<tr><th>" + Html(row) + "</th>");
  // The span is kept at one or more, so a file with no placeable entry still gives a valid
  // colgroup.
  grid_head_ = "<colgroup><col class=\"hora\"><col span=\"" +
               Text(std::max<std::size_t>(1, days_.size())) +
               "\"></colgroup>\n<thead><tr><th>Hora</th>";
  for (int d : days_) grid_head_ += "<th>" + Html(kDayNames[d]) + "</th>";
  grid_head_ += "</tr></thead>\n<tbody>\n";
}

std::string Page::Write() {
  PlaceRows();
  // Each line is mapped to the warning's index in the whole warnings vector. That index is the
  // same one Warnings uses for its w ids, so the cell marks link to the right item.
  for (std::size_t i = 0; i < p_.warnings.size(); ++i) {
    if (p_.warnings[i].kind != WarningKind::kClash) continue;
    for (long line : p_.warnings[i].lines) clash_of_.emplace(line, i);
  }
  if (p_.changes) {
    for (std::size_t i = 0; i < p_.changes->size(); ++i) {
      // Only added and moved changes have an `after` entry in this file. A removed one has no cell
      // to mark.
      if ((*p_.changes)[i].after) change_of_.emplace((*p_.changes)[i].after->line, i);
    }
  }
  out_ += "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>Horario " +
          Html(p_.file.centre) + "</title>\n<style>" + std::string(kStyle) +
          "</style>\n</head>\n<body>\n";
  Head();
  if (p_.changes) Changes();
  Warnings();
  // The grid ids g1, g2 and so on are counted in the same walk over kGridKinds and grids_ as in
  // Head. The two loops must stay in the same order, or the navigation links point at the wrong
  // grids.
  int id = 0;
  for (const GridKind& kind : kGridKinds) {
    for (const auto& [code, entries] : grids_[static_cast<int>(kind.of)]) {
      out_ += "<section class=\"rejilla\" id=\"g" + Text(++id) + "\">\n";
      Grid(kind, code, entries);
      out_ += "</section>\n";
    }
  }
  out_ += "</body>\n</html>\n";
  // out_ is moved away, so Write gives a full page only on its first call.
  return std::move(out_);
}

void Page::Head() {
  // The counts of groups, teachers and rooms are the numbers of grids, so they count only codes
  // that a placeable entry uses. For example, 12 entries spread over 2 group codes give groups =
  // 2.
  counts_ = {grids_[0].size(), grids_[1].size(), grids_[2].size(), 0};
  for (const HorarioWarning& w : p_.warnings) counts_.clashes += w.kind == WarningKind::kClash;
  out_ += "<header>\n<h1>Horario del centro " + Html(p_.file.centre) + "</h1>\n<p>" +
          Html(kHorarioName) + " del " + Html(Stamp(p_.file.stamp)) + ": " +
          Html(Counted(p_.file.entries.size(), u"entrada", u"entradas")) + ", " +
          Html(Counted(counts_.groups, u"grupo", u"grupos")) + ", " +
          Html(Counted(counts_.teachers, u"profesor", u"profesores")) + ", " +
          Html(Counted(counts_.rooms, u"aula", u"aulas")) + "; " +
          Html(Counted(counts_.clashes, u"choque", u"choques")) + ", " +
          Html(Counted(p_.warnings.size(), u"aviso", u"avisos"));
  if (p_.changes) out_ += ", " + Html(Counted(p_.changes->size(), u"cambio", u"cambios"));
  out_ += ".</p>\n<nav>\n";
  // Restarts at zero for the same numbering Write uses for the section ids.
  int id = 0;
  for (const GridKind& kind : kGridKinds) {
    out_ += "<p><b>" + Html(kind.plural) + ":</b> ";
    for (const auto& [code, entries] : grids_[static_cast<int>(kind.of)]) {
      out_ += "<a href=\"#g" + Text(++id) + "\">" + Html(code) + "</a> ";
    }
    out_ += "</p>\n";
  }
  out_ += "</nav>\n</header>\n";
}

std::u16string Page::ChangeText(const HorarioChange& c) const {
  // "Lunes 08:30–09:25 A101 (DRUV_HORARIO.TXT:12)": the day, the period by its row, the room.
  auto where = [&](const HorarioEntry& e, std::u16string_view file) {
    // An unknown day is shown as written in the file.
    const int day = DayIndex(e.day);
    // row_of_ holds only this file's periods and the sessions file's codes. A removed entry's
    // period may be missing from it and is then shown as its raw code.
    const auto row = row_of_.find(e.period);
    return (day < 0 ? e.day : std::u16string(kDayNames[day])) + u" " +
           (row == row_of_.end() ? e.period : rows_[row->second]) + u" " +
           (e.room.empty() ? u"sin aula" : e.room) + u" (" + std::u16string(file) + u":" +
           IntToText(e.line) + u")";
  };
  // An added or moved change is described by its new entry, and a removed one by the entry it had.
  const HorarioEntry& e = c.after ? *c.after : *c.before;
  std::u16string text = e.teacher + u" · " + e.group + u" · " + What(e) + u": ";
  switch (c.kind) {
    case HorarioChange::Kind::kAdded:
      return u"Añadida " + text + where(e, kHorarioName);
    case HorarioChange::Kind::kRemoved:
      return u"Quitada " + text + where(e, p_.compared);
    // Covers moved changes, and also any other kind, which both need `before` and `after`.
    default:
      return u"Movida " + text + u"de " + where(*c.before, p_.compared) + u" a " +
             where(*c.after, kHorarioName);
  }
}

void Page::Changes() {
  out_ += "<section id=\"cambios\">\n<h2>Cambios desde " + Html(p_.compared) + " (" +
          Text(p_.changes->size()) + ")</h2>\n";
  if (p_.changes->empty()) out_ += "<p class=\"bien\">Sin cambios.</p>\n";
  out_ += "<ol>\n";
  for (std::size_t i = 0; i < p_.changes->size(); ++i) {
    const HorarioChange& c = (*p_.changes)[i];
    // The id c+i is the target of the "movida" and "nueva" marks in the grid cells.
    out_ += std::string("<li id=\"c") + Text(i) + "\" class=\"" +
            (c.kind == HorarioChange::Kind::kAdded   ? "nuevo"
             : c.kind == HorarioChange::Kind::kMoved ? "movido"
                                                     : "quitado") +
            "\">" + Html(ChangeText(c)) + "</li>\n";
  }
  out_ += "</ol>\n</section>\n";
}

void Page::Warnings() {
  // Sets the fixed order of the sections, whatever order the warnings come in. The w ids still use
  // each warning's index in the whole vector.
  static constexpr std::array<std::pair<WarningKind, std::string_view>, 4> kSections = {{
      {WarningKind::kClash, "Choques"},
      {WarningKind::kPlan, "Horas planeadas y periodos puestos"},
      {WarningKind::kUntranslated, "Lo que la importación no pudo traducir"},
      {WarningKind::kMalformed, "Líneas mal formadas"},
  }};
  out_ += "<section id=\"avisos\">\n<h2>Avisos</h2>\n";
  for (const auto& [kind, title] : kSections) {
    std::string items;
    std::size_t count = 0;
    for (std::size_t i = 0; i < p_.warnings.size(); ++i) {
      if (p_.warnings[i].kind != kind) continue;
      ++count;
      // Each section takes only the warnings of its own kind, keeping their relative order.
      items += "<li id=\"w" + Text(i) + "\">" + Html(p_.warnings[i].text) + "</li>\n";
    }
    out_ += "<h3>" + std::string(title) + " (" + Text(count) + ")</h3>\n";
    if (kind == WarningKind::kClash && count == 0) out_ += "<p class=\"bien\">Sin choques.</p>\n";
    // With no plan, the reason ReadSchool stored in plan_missing is shown even when the section
    // has no warnings.
    if (kind == WarningKind::kPlan && !p_.school.planned) {
      out_ += "<p>Sin horas planeadas: " + Html(p_.school.plan_missing) + ".</p>\n";
    }
    if (count > 0) out_ += "<ol>\n" + items + "</ol>\n";
  }
  out_ += "</section>\n";
}

void Page::Grid(const GridKind& kind, const std::u16string& code,
                const std::vector<const HorarioEntry*>& entries) {
  const CodeNames& names = kind.of == Of::kGroup     ? p_.school.groups
                           : kind.of == Of::kTeacher ? p_.school.teachers
                                                     : p_.school.rooms;
  const std::u16string_view name = names.NameOf(code);
  out_ += "<table>\n<caption>" + Html(kind.title) + " " + Html(code) +
          (name.empty() ? "" : " · " + Html(name)) + "</caption>\n" + grid_head_;

  // The entries by row and day; in a cell, the entries of one lesson next to each other.
  struct Placed {
    int row, day;
    const HorarioEntry* e;
    auto Lesson() const {
      return std::tie(row, day, e->task, e->subject, e->suffix, e->teacher, e->room);
    }
  };
  std::vector<Placed> placed;
  // find never misses here. grids_ holds only placeable entries, and PlaceRows gave each of their
  // periods a row.
  for (const HorarioEntry* e : entries)
    placed.push_back({row_of_.find(e->period)->second, DayIndex(e->day), e});
  // Sorts by row, then day, then the lesson's other fields. Group is not among them, so the same
  // lesson given to several groups lands side by side. The stable sort keeps file line order among
  // equal lessons.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.Lesson() < b.Lesson(); });
  std::size_t next = 0;
  // Rows and days_ are walked in ascending order, matching the sort, so one cursor `next` consumes
  // the placed entries in a single pass.
  for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
    out_ += row_heads_[row];
    for (int d : days_) {
      out_ += "<td>";
      while (next < placed.size() && placed[next].row == row && placed[next].day == d) {
        std::vector<const HorarioEntry*> same = {placed[next++].e};
        // Consecutive entries with an equal Lesson tuple are merged into one item. In a teacher
        // grid, two groups taking the same subject in the same room at one period become one item
        // that names both groups.
        while (next < placed.size() && placed[next].Lesson() == placed[next - 1].Lesson()) {
          same.push_back(placed[next++].e);
        }
        Item(kind, same);
      }
      out_ += "</td>";
    }
    out_ += "</tr>\n";
  }
  out_ += "</tbody>\n</table>\n";
}

// One lesson in a cell: its subject (or task) with its name as a tooltip, and the other two of
// teacher, group and room; a joint lesson names each of its groups once.
void Page::Item(const GridKind& kind, const std::vector<const HorarioEntry*>& same) {
  const HorarioEntry& e = *same[0];
  std::set<std::size_t> clashes, changes;
  for (const HorarioEntry* x : same) {
    // Clash and change indices are gathered over every entry of the lesson. The sets drop repeats
    // and sort the marks by index.
    for (auto [c, end] = clash_of_.equal_range(x->line); c != end; ++c) clashes.insert(c->second);
    if (auto c = change_of_.find(x->line); c != change_of_.end()) changes.insert(c->second);
  }
  std::string marks, classes = "c";
  // A cell with any clash is shaded, and it gets one mark per clash warning. A line that is in
  // both a teacher's and a room's clash gives two marks.
  if (!clashes.empty()) classes += " choque";
  for (std::size_t w : clashes) {
    marks += " <a class=\"marca\" href=\"#w" + Text(w) + "\">choque</a>";
  }
  // Each change adds its class and a link to its c item. Removed changes never reach change_of_,
  // so a change here is either moved or new.
  for (std::size_t c : changes) {
    const bool moved = (*p_.changes)[c].kind == HorarioChange::Kind::kMoved;
    classes += moved ? " movido" : " nuevo";
    marks += " <a class=\"marca\" href=\"#c" + Text(c) + "\">" + (moved ? "movida" : "nueva") +
             "</a>";
  }
  const std::u16string_view name = NameOfWhat(p_.school, e);
  out_ += "<div class=\"" + classes + "\"><b" +
          (name.empty() ? std::string() : " title=\"" + Html(name) + "\"") + ">" + Html(What(e)) +
          "</b>";
  // The grid's own kind is left out of the item, since the caption already names it.
  if (kind.of != Of::kTeacher && !e.teacher.empty()) out_ += " " + Html(e.teacher);
  // Groups are listed in the order their entries were merged, each once, and empty codes are
  // skipped.
  if (kind.of != Of::kGroup) {
    std::vector<std::u16string> groups;
    for (const HorarioEntry* x : same) {
      if (!x->group.empty() && std::find(groups.begin(), groups.end(), x->group) == groups.end()) {
        groups.push_back(x->group);
      }
    }
    for (const std::u16string& g : groups) out_ += " " + Html(g);
  }
  if (kind.of != Of::kRoom && !e.room.empty()) out_ += " " + Html(e.room);
  out_ += marks + "</div>";
}

}  // namespace

// Escapes after converting to UTF-8, one byte at a time. For example, u"a<b" gives "a&lt;b".
std::string Html(std::u16string_view text) {
  const std::string utf8 = ToUtf8(text);
  std::string out;
  out.reserve(utf8.size());
  // Bytes of multi-byte UTF-8 sequences are 0x80 or above. Whether char is signed or not, they
  // fail the control test and are copied unchanged, so non-ASCII text survives.
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // Newline and carriage return are replaced as well, and only tab is kept. The three bytes
        // written are the UTF-8 form of U+FFFD.
        if ((c >= 0 && c < 0x20 && c != '\t') || c == 0x7F) {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
  return out;
}

// The Page is a temporary, and `counts` is filled by Head while the page is written.
std::string HorarioPage(const PageParts& parts, PageCounts& counts) {
  return Page(parts, counts).Write();
}

}  // namespace tpd
