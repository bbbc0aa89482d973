// The timetable read back: the reading of DRUV_HORARIO.TXT's lines and the checks over its entries,
// each from a table of small cases.
#include "report/horario/horario.h"

#include <string>
#include <vector>

#include "report/horario/page.h"
#include "tests/support/test_support.h"

namespace tpd::test {
namespace {

// A data record as the import writes it: every value at its width, wider values whole.
std::u16string Record(std::string period, std::string day, std::string teacher, std::string group,
                      std::string task, std::string subject, std::string room,
                      std::string suffix = "") {
  // put pads a value to its width with blanks but keeps a wider value whole, so an overlong value
  // pushes every later field to the right. The read cases use this to build shifted lines:
  // put("P0015", 4) stays 5 characters, one too many.
  auto put = [](std::string v, std::size_t w) {
    if (v.size() < w) v.resize(w, ' ');
    return v;
  };
  // The leading "1" is the record type. The widths 4, 1, 4, 10, 4, 20 and 10 add up to 54
  // characters with no suffix, the minimum length the short-line warning names.
  return U("1" + put(period, 4) + put(day, 1) + put(teacher, 4) + put(group, 10) + put(task, 4) +
           put(subject, 20) + put(room, 10) + suffix);
}

// A header is "0" and the file's name, then, at fixed columns, the centre "99012345" and the stamp
// "010920260800" that ReadHorario takes from it.
const std::u16string kHeader =
    U("0DRUV_HORARIO.TXT                                  99012345010920260800");
// The trailer starts with "9", repeats the header's text, and appends the record count in decimal;
// the file cases make it disagree or use a non-number.
std::u16string Trailer(int count) {
  return U("9DRUV_HORARIO.TXT                                  99012345010920260800" +
           std::to_string(count));
}

// The DRUV files of a small school, as ReadSchool would find them.
School SmallSchool() {
  // Every code file is marked present, because Untranslated checks codes only against files that
  // are present, as ChecksNoCodeAgainstAFileThatIsMissing shows.
  School s;
  for (CodeNames* c : {&s.teachers, &s.groups, &s.rooms, &s.tasks, &s.subjects, &s.subject_keys}) {
    c->present = true;
  }
  s.teachers.names = {{u"P001", U("Núñez, Ana")}, {u"P002", u"Sanz, Luis"}, {u"P003", u"Gil, Eva"}};
  s.groups.names = {{u"1ESOA", U("1º ESO A")}, {u"1ESOB", U("1º ESO B")}};
  s.rooms.names = {{u"A101", u"Aula 101"}, {u"PATIO", u"Patio"}};
  s.tasks.names = {{u"GUA", u"Guardia"}, {u"TUT", u"Tutoría"}};
  s.subjects.names = {{u"MAT", U("Matemáticas")}, {u"RE", U("Religión")}};
  // Subject keys pair a subject with a suffix: MAT only with none and RE only with CAT. So MAT
  // with BIL is reported as an unknown suffix, while MAT with no suffix passes.
  s.subject_keys.names = {{SubjectKey(u"MAT", u""), U("Matemáticas")},
                          {SubjectKey(u"RE", u"CAT"), U("Religión católica")}};
  s.sessions_present = true;
  // Only periods 0001 and 0002 exist, both on day L, so "0099" counts as an unknown period.
  s.sessions = {{u"0001", {u"L", u"08:30", u"09:25"}}, {u"0002", {u"L", u"09:25", u"10:20"}}};
  return s;
}

// E takes its arguments as line, period, teacher, group, task, subject, room, with day last and
// defaulting to L. This is not HorarioEntry's own order, which puts day after period and a suffix
// before room. E always leaves the suffix empty.
HorarioEntry E(long line, std::u16string period, std::u16string teacher, std::u16string group,
               std::u16string task, std::u16string subject, std::u16string room,
               std::u16string day = u"L") {
  return {line, period, day, teacher, group, task, subject, u"", room};
}

// The warnings become narrow strings through S, so a failing comparison prints the texts
// themselves.
std::vector<std::string> Texts(const std::vector<HorarioWarning>& warnings) {
  std::vector<std::string> texts;
  for (const HorarioWarning& w : warnings) texts.push_back(S(w.text));
  return texts;
}

// ---- Reading

struct ReadCase {
  const char* name;
  std::u16string line;
  HorarioEntry entry;   // as read
  const char* warning;  // the warning about the line, or none
};

const ReadCase kReadCases[] = {
    {"every value at its width",
     Record("0001", "L", "P001", "1ESOA", "LEC", "MAT", "A101"),
     {2, u"0001", u"L", u"P001", u"1ESOA", u"LEC", u"MAT", u"", u"A101"},
     nullptr},
    {"a suffix after the room",
     Record("0001", "L", "P001", "1ESOA", "LEC", "MAT", "A101", "ACA"),
     {2, u"0001", u"L", u"P001", u"1ESOA", u"LEC", u"MAT", u"ACA", u"A101"},
     nullptr},
    {"RE with its suffix after three blanks",
     Record("0001", "L", "P001", "1ESOA", "LEC", "RE", "A101", "   CAT"),
     {2, u"0001", u"L", u"P001", u"1ESOA", u"LEC", u"RE", u"CAT", u"A101"},
     nullptr},
    {"a duty without group or subject",
     Record("0002", "L", "P002", "", "GUA", "", "PATIO"),
     {2, u"0002", u"L", u"P002", u"", u"GUA", u"", u"", u"PATIO"},
     nullptr},
    {"a teacher of five characters moves the rest",
     Record("0001", "L", "P0015", "1ESOA", "LEC", "MAT", "A101"),
     {2, u"0001", u"L", u"P0015", u"1ESOA", u"LEC", u"MAT", u"", u"A101"},
     "DRUV_HORARIO.TXT:2: el profesor «P0015» ocupa 5 columnas de 4; lo que sigue va 1 columna "
     "a la derecha"},
    {"a day of two digits moves the rest",
     Record("0001", "12", "P001", "1ESOA", "LEC", "MAT", "A101"),
     {2, u"0001", u"12", u"P001", u"1ESOA", u"LEC", u"MAT", u"", u"A101"},
     "DRUV_HORARIO.TXT:2: el día «12» ocupa 2 columnas de 1; lo que sigue va 1 columna a la "
     "derecha"},
    {"a wide period and a wide task",
     Record("000001", "L", "P001", "", "GUARDA", "", "PATIO"),
     {2, u"000001", u"L", u"P001", u"", u"GUARDA", u"", u"", u"PATIO"},
     "DRUV_HORARIO.TXT:2: el periodo «000001» ocupa 6 columnas de 4, la tarea «GUARDA» ocupa 6 "
     "columnas de 4; lo que sigue va 4 columnas a la derecha"},
    {"unknown codes at full width are read at the format's columns",
     Record("0009", "L", "P009", "1ESOZ", "LEC", "XYZ", "HUERTO"),
     {2, u"0009", u"L", u"P009", u"1ESOZ", u"LEC", u"XYZ", u"", u"HUERTO"},
     nullptr},
    {"a short line",
     U("10001LP0011ESOA     LEC MAT"),
     {2, u"0001", u"L", u"P001", u"1ESOA", u"LEC", u"MAT", u"", u""},
     "DRUV_HORARIO.TXT:2: línea corta: 27 caracteres, y un registro tiene al menos 54"},
};

class ReadLine : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadLine, ReadsTheFieldsAndSaysWhatIsWrong) {
  const ReadCase& c = GetParam();
  // Trailer(1) agrees with the one record, so any warning comes from the line itself.
  const HorarioFile f = ReadHorario({kHeader, c.line, Trailer(1)}, SmallSchool());
  ASSERT_EQ(f.entries.size(), 1u);
  const HorarioEntry& e = f.entries[0];
  EXPECT_EQ(e.line, c.entry.line);
  // Each field is compared through a member pointer and printed through S, so a mismatch shows
  // which text differs. The line number is checked separately, above.
  for (auto field :
       {&HorarioEntry::period, &HorarioEntry::day, &HorarioEntry::teacher, &HorarioEntry::group,
        &HorarioEntry::task, &HorarioEntry::subject, &HorarioEntry::suffix, &HorarioEntry::room}) {
    EXPECT_EQ(S(e.*field), S(c.entry.*field));
  }
  EXPECT_EQ(Texts(f.warnings),
            c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
}

// gtest test names may use only letters, digits and underscores, so every other character of the
// case name becomes "_", turning "a short line" into "a_short_line". The cast to unsigned char
// keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Cases, ReadLine, testing::ValuesIn(kReadCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

// With no records, Trailer(0) agrees, and an empty School raises nothing, so the warnings are
// empty.
TEST(ReadHorario, TakesCentreAndStampFromTheHeader) {
  const HorarioFile f = ReadHorario({kHeader, Trailer(0)}, School{});
  EXPECT_EQ(S(f.centre), "99012345");
  EXPECT_EQ(S(f.stamp), "010920260800");
  EXPECT_TRUE(f.warnings.empty());
}

struct FileCase {
  const char* name;
  std::vector<std::u16string> lines;
  std::vector<std::string> warnings;
  std::size_t entries;
};

const std::u16string kLine = Record("0001", "L", "P001", "1ESOA", "LEC", "MAT", "A101");

const FileCase kFileCases[] = {
    {"an empty file",
     {},
     {"DRUV_HORARIO.TXT:1: falta la cabecera: la primera línea no empieza por 0",
      "DRUV_HORARIO.TXT:1: falta el registro final"},
     0},
    {"no header",
     {kLine, Trailer(1)},
     {"DRUV_HORARIO.TXT:1: falta la cabecera: la primera línea no empieza por 0"},
     1},
    {"another file's header",
     {U("0DRUV_PROF.TXT"), Trailer(0)},
     {"DRUV_HORARIO.TXT:1: la cabecera no es la de DRUV_HORARIO.TXT sino «DRUV_PROF.TXT»"},
     0},
    {"no trailer", {kHeader, kLine}, {"DRUV_HORARIO.TXT:2: falta el registro final"}, 1},
    {"a count that disagrees",
     {kHeader, kLine, kLine, Trailer(3)},
     {"DRUV_HORARIO.TXT:4: el registro final cuenta «3» registros y hay 2"},
     2},
    {"a count that is no number",
     {kHeader, U("9DRUV_HORARIO.TXT                                  99012345010920260800x")},
     {"DRUV_HORARIO.TXT:2: el registro final cuenta «x» registros y hay 0"},
     0},
    {"a line after the trailer",
     {kHeader, Trailer(0), kLine},
     {"DRUV_HORARIO.TXT:3: línea detrás del registro final"},
     0},
    {"a repeated header",
     {kHeader, kHeader, Trailer(0)},
     {"DRUV_HORARIO.TXT:2: cabecera repetida"},
     0},
    {"an empty line counts as a record",
     {kHeader, u"", Trailer(1)},
     {"DRUV_HORARIO.TXT:2: línea vacía"},
     0},
    {"a record of another type",
     {kHeader, U("2" + S(kLine.substr(1))), Trailer(1)},
     {"DRUV_HORARIO.TXT:2: empieza por «2» y no por 1, como un registro"},
     0},
};

class ReadFile : public testing::TestWithParam<FileCase> {};

// The warnings are compared in order, so the order ReadHorario produces them in is part of what is
// checked.
TEST_P(ReadFile, ListsTheMalformedLines) {
  const FileCase& c = GetParam();
  const HorarioFile f = ReadHorario(c.lines, SmallSchool());
  EXPECT_EQ(Texts(f.warnings), c.warnings);
  EXPECT_EQ(f.entries.size(), c.entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadFile, testing::ValuesIn(kFileCases));

// ---- Clashes

struct ClashCase {
  const char* name;
  std::vector<HorarioEntry> entries;
  std::vector<std::vector<long>> clashes;  // the lines of each clash
};

// Clashes are looked for only among entries with the same day and period, and entries with a blank
// period or teacher are never paired. One teacher clashes when their entries differ in room,
// subject or task, but not when only the group differs (a joint lesson). A room clashes when it
// holds different subjects for different groups. A blank room clashes with nothing, and a guard
// with no group shares a room with a lesson. When a pair breaks both rules, it gives two warnings.
const ClashCase kClashCases[] = {
    {"a teacher in two rooms",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P001", u"1ESOB", u"LEC", u"MAT", u"A102")},
     {{2, 3}}},
    {"a teacher with two subjects in one room",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P001", u"1ESOA", u"LEC", u"LEN", u"A101")},
     {{2, 3}}},
    {"a teacher on a guard and in a lesson",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P001", u"", u"GUA", u"", u"PATIO")},
     {{2, 3}}},
    {"a room with two subjects for two groups",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P002", u"1ESOB", u"LEC", u"LEN", u"A101")},
     {{2, 3}}},
    {"a teacher and a room at once, one clash each",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P001", u"1ESOB", u"LEC", u"LEN", u"A101")},
     {{2, 3}, {2, 3}}},
    {"not: a joint lesson of two groups",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P001", u"1ESOB", u"LEC", u"MAT", u"A101")},
     {}},
    {"not: two teachers with one group and subject in one room",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P002", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {}},
    {"not: several teachers on one guard",
     {E(2, u"0001", u"P001", u"", u"GUA", u"", u"PATIO"),
      E(3, u"0001", u"P002", u"", u"GUA", u"", u"PATIO"),
      E(4, u"0001", u"P003", u"", u"GUA", u"", u"PATIO")},
     {}},
    {"not: a group with two lessons at once in two rooms",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"REL", u"A101"),
      E(3, u"0001", u"P002", u"1ESOA", u"LEC", u"ATEDUC", u"A102")},
     {}},
    {"not: a split group with two subjects in one room",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"REL", u"A101"),
      E(3, u"0001", u"P002", u"1ESOA", u"LEC", u"ATEDUC", u"A101")},
     {}},
    {"not: two lessons in blank rooms",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u""),
      E(3, u"0001", u"P002", u"1ESOB", u"LEC", u"LEN", u"")},
     {}},
    {"not: a joint lesson with one room left blank",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P001", u"1ESOB", u"LEC", u"MAT", u"")},
     {}},
    {"not: a guard in a room that holds a lesson",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P002", u"", u"GUA", u"", u"A101")},
     {}},
    {"not: the same teacher on two days",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P001", u"1ESOB", u"LEC", u"LEN", u"A102", u"M")},
     {}},
    {"not: the same teacher at two periods",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0002", u"P001", u"1ESOB", u"LEC", u"LEN", u"A102")},
     {}},
    {"not: entries without a period code",
     {E(2, u"", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"", u"P001", u"1ESOB", u"LEC", u"LEN", u"A102")},
     {}},
    {"not: entries without a teacher",
     {E(2, u"0001", u"", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"", u"1ESOA", u"LEC", u"LEN", u"A102")},
     {}},
};

class Clash : public testing::TestWithParam<ClashCase> {};

TEST_P(Clash, FlagsClashesOnly) {
  const ClashCase& c = GetParam();
  std::vector<std::vector<long>> lines;
  // Every warning must have kind kClash. Its lines are collected in the order the warnings come,
  // and each case lists them ascending.
  for (const HorarioWarning& w : Clashes(c.entries)) {
    EXPECT_EQ(w.kind, WarningKind::kClash);
    lines.push_back(w.lines);
  }
  EXPECT_EQ(lines, c.clashes);
}

INSTANTIATE_TEST_SUITE_P(Cases, Clash, testing::ValuesIn(kClashCases));

// The text names the teacher, the day spelled out (L gives "Lunes") and the period. Then each line
// follows as file:line with its subject, or its task where there is no subject, then the group,
// teacher and room. Blanks read "sin grupo" and "sin aula".
TEST(Clashes, ListEveryLineWithWhatTellsThemApart) {
  const std::vector<HorarioEntry> entries = {
      E(7, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(9, u"0001", u"P001", u"", u"GUA", u"", u"")};
  EXPECT_EQ(Texts(Clashes(entries)),
            std::vector<std::string>{"el profesor P001 está en dos sitios el Lunes, periodo 0001: "
                                     "DRUV_HORARIO.TXT:7 (MAT, 1ESOA, P001, A101); "
                                     "DRUV_HORARIO.TXT:9 (GUA, sin grupo, P001, sin aula)"});
}

// ---- What the import could not translate

struct UntranslatedCase {
  const char* name;
  HorarioEntry entry;
  const char* warning;
};

// An empty period means the import found no day and hour. Periods, groups, rooms, subjects and
// suffixes are checked against the School's files, and several faults on one line join into a
// single warning separated by "; ". A LEC entry without a subject is reported, but a guard or a
// tutorial without one is not. Teacher codes are never checked.
const UntranslatedCase kUntranslatedCases[] = {
    {"all known", E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"), nullptr},
    {"an empty period code", E(2, u"", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
     "DRUV_HORARIO.TXT:2: sin periodo: Pelcarin lo puso en un día y hora que DIASHORAST no tiene"},
    {"an unknown period code", E(2, u"0099", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
     "DRUV_HORARIO.TXT:2: el periodo «0099», que druv_sesiones.txt no tiene"},
    {"a day that is no letter", E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101", u"9"),
     "DRUV_HORARIO.TXT:2: el día «9», que no es L, M, X, J, V, S ni D"},
    {"a group and a room the files lack",
     E(2, u"0001", u"P001", u"3ESOZ", u"LEC", u"MAT", u"HUERTO"),
     "DRUV_HORARIO.TXT:2: el grupo «3ESOZ», que druv_grupo.txt no tiene; el aula «HUERTO», que "
     "druv_aulas.txt no tiene"},
    {"a lesson whose subject the import could not find",
     E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"", u"A101"),
     "DRUV_HORARIO.TXT:2: una clase sin asignatura: su código no estaba en ASIGNOMT"},
    {"an unknown subject", E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"XYZ", u"A101"),
     "DRUV_HORARIO.TXT:2: la asignatura «XYZ», que druv_asignat.txt no tiene"},
    {"a known subject with a suffix it lacks",
     {2, u"0001", u"L", u"P001", u"1ESOA", u"LEC", u"MAT", u"BIL", u"A101"},
     "DRUV_HORARIO.TXT:2: la asignatura MAT con el sufijo «BIL», que druv_asignat.txt no tiene"},
    {"not: a guard without group or subject", E(2, u"0001", u"P001", u"", u"GUA", u"", u"PATIO"),
     nullptr},
    {"not: a tutorial with its group and no subject",
     E(2, u"0001", u"P001", u"1ESOA", u"TUT", u"", u"A101"), nullptr},
    {"not: a teacher the files lack (the import writes it as read)",
     E(2, u"0001", u"P999", u"1ESOA", u"LEC", u"MAT", u"A101"), nullptr},
};

class Untranslate : public testing::TestWithParam<UntranslatedCase> {};

// One entry yields at most one warning, however many of its codes are unknown.
TEST_P(Untranslate, ListsEachLineOnce) {
  const UntranslatedCase& c = GetParam();
  EXPECT_EQ(Texts(Untranslated({c.entry}, SmallSchool())),
            c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, Untranslate, testing::ValuesIn(kUntranslatedCases));

// An empty School marks no file present, so the unknown period, group, room and subject all pass
// unreported.
TEST(Untranslated, ChecksNoCodeAgainstAFileThatIsMissing) {
  EXPECT_TRUE(
      Untranslated({E(2, u"0099", u"P9", u"9Z", u"LEC", u"XYZ", u"HUERTO")}, School{}).empty());
}

// ---- Planned against placed

struct PlanCase {
  const char* name;
  std::vector<Planned> planned;
  std::vector<HorarioEntry> entries;
  std::vector<std::string> warnings;
};

// Placed periods are counted per group, subject and suffix, and each distinct day and period
// counts once, so two teachers together make one period. A half hour agrees rounded either way:
// 1.5 matches 1 or 2 periods. A repeated plan row counts once. A warning about a placed key names
// its first line. When a group has hours planned and nothing placed, it gets a single warning with
// its total (4 + 2.5 = 6,5) and its subjects in order. Entries with no group or no subject are
// left out.
const PlanCase kPlanCases[] = {
    {"as planned",
     {{u"1ESOA", u"MAT", u"", 2}},
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0002", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {}},
    {"two teachers at one period are one period",
     {{u"1ESOA", u"MAT", u"", 1}},
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P002", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {}},
    {"half hours agree rounded down or up",
     {{u"1ESOA", u"MAT", u"", 1.5}, {u"1ESOB", u"MAT", u"", 1.5}},
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P001", u"1ESOB", u"LEC", u"MAT", u"A101"),
      E(4, u"0002", u"P001", u"1ESOB", u"LEC", u"MAT", u"A101")},
     {}},
    {"fewer periods than hours",
     {{u"1ESOA", u"MAT", u"", 3}},
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {"DRUV_HORARIO.TXT:2: 1ESOA MAT: 3 horas planeadas y 1 periodo puesto"}},
    {"a repeated assignment plans its hours once",
     {{u"1ESOA", u"MAT", u"", 1}, {u"1ESOA", u"MAT", u"", 1}},
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {}},
    {"hours with a fraction",
     {{u"1ESOA", u"MAT", u"", 3.5}},
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {"DRUV_HORARIO.TXT:2: 1ESOA MAT: 3,5 horas planeadas y 1 periodo puesto"}},
    {"placed and never planned",
     {},
     {E(5, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {"DRUV_HORARIO.TXT:5: 1ESOA MAT: 1 periodo puesto y ninguna hora planeada"}},
    {"planned and never placed",
     {{u"1ESOA", u"MAT", u"ACA", 4}, {u"1ESOA", u"LEN", u"", 3}},
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"LEN", u"A101"),
      E(3, u"0002", u"P001", u"1ESOA", u"LEC", u"LEN", u"A101"),
      E(4, u"0003", u"P001", u"1ESOA", u"LEC", u"LEN", u"A101")},
     {"DRUV_HORARIO.TXT: 1ESOA MAT ACA: 4 horas planeadas y ningún periodo puesto"}},
    {"a group with nothing placed is one warning",
     {{u"1ESOB", u"MAT", u"", 4}, {u"1ESOB", u"LEN", u"", 2.5}},
     {},
     {"DRUV_HORARIO.TXT: el grupo 1ESOB tiene 6,5 horas planeadas y ningún periodo puesto (LEN, "
      "MAT)"}},
    {"the suffix tells subjects apart",
     {{u"1ESOA", u"MAT", u"ACA", 1}},
     {{2, u"0001", u"L", u"P001", u"1ESOA", u"LEC", u"MAT", u"APL", u"A101"}},
     {"DRUV_HORARIO.TXT:2: 1ESOA MAT APL: 1 periodo puesto y ninguna hora planeada",
      "DRUV_HORARIO.TXT: 1ESOA MAT ACA: 1 hora planeada y ningún periodo puesto"}},
    {"not: tasks and lessons without group or subject",
     {},
     {E(2, u"0001", u"P001", u"1ESOA", u"TUT", u"", u"A101"),
      E(3, u"0001", u"P001", u"", u"LEC", u"MAT", u"A101"),
      E(4, u"0001", u"P001", u"1ESOA", u"LEC", u"", u"A101")},
     {}},
};

class Plan : public testing::TestWithParam<PlanCase> {};

TEST_P(Plan, ComparesHoursWithPeriods) {
  const PlanCase& c = GetParam();
  std::vector<std::string> texts = Texts(PlannedAgainstPlaced(c.entries, c.planned));
  std::vector<std::string> expected = c.warnings;
  // Both lists are sorted, because the order of the warnings is not part of what is checked.
  std::sort(texts.begin(), texts.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(texts, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Plan, testing::ValuesIn(kPlanCases));

// ---- What changed

struct CompareCase {
  const char* name;
  std::vector<HorarioEntry> before, after;
  // kind and the lines before and after (0: none)
  std::vector<std::tuple<HorarioChange::Kind, long, long>> changes;
};

using CK = HorarioChange::Kind;
// Entries are matched by content, whatever line they are on. An entry that keeps its teacher,
// group, task and subject but changes period or room is kMoved, with both lines. A different
// teacher makes one kAdded and one kRemoved, in that order. Identical entries pair off one to one,
// so of two copies one stays and the other counts as moved.
const CompareCase kCompareCases[] = {
    {"the same lessons in another order",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0002", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {E(2, u"0002", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {}},
    {"added and removed",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {E(2, u"0001", u"P002", u"1ESOB", u"LEC", u"LEN", u"A102")},
     {{CK::kAdded, 0, 2}, {CK::kRemoved, 2, 0}}},
    {"moved to another period",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {E(4, u"0002", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {{CK::kMoved, 2, 4}}},
    {"moved to another room",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A102")},
     {{CK::kMoved, 2, 2}}},
    {"another teacher is no move",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {E(2, u"0001", u"P002", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {{CK::kAdded, 0, 2}, {CK::kRemoved, 2, 0}}},
    {"a lesson placed twice, once kept and once moved",
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {E(2, u"0001", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101"),
      E(3, u"0002", u"P001", u"1ESOA", u"LEC", u"MAT", u"A101")},
     {{CK::kMoved, 3, 3}}},
};

class CompareFiles : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareFiles, ListsAddedRemovedAndMoved) {
  const CompareCase& c = GetParam();
  std::vector<std::tuple<HorarioChange::Kind, long, long>> changes;
  for (const HorarioChange& ch : Compare(c.before, c.after)) {
    // A change with no entry on one side gets 0 in that place.
    changes.emplace_back(ch.kind, ch.before ? ch.before->line : 0, ch.after ? ch.after->line : 0);
  }
  EXPECT_EQ(changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareFiles, testing::ValuesIn(kCompareCases));

// ---- The page

TEST(Html, EscapesMarkupAndControlCharacters) {
  // Html escapes the five markup characters and writes UTF-8. NUL and ESC become U+FFFD (the bytes
  // EF BF BD), while tab is kept as it is.
  EXPECT_EQ(Html(U("<a href=\"x\">&'ñ")), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;ñ");
  EXPECT_EQ(Html(std::u16string(u"a\0b\x1b\tc", 6)),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\tc");
}

TEST(Page, SaysSoWhenThereIsNoClash) {
  // The group's table caption joins the code and the name from druv_grupo with " · ".
  const HorarioReport r = CheckHorario({kHeader, kLine, Trailer(1)}, SmallSchool(), nullptr, u"");
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_NE(r.page.find("Sin choques."), std::string::npos);
  EXPECT_NE(r.page.find("<caption>Grupo 1ESOA · 1º ESO A</caption>"), std::string::npos);
}

TEST(Page, MarksAClashCellAndLinksItToItsWarning) {
  // This line shares period 0001, teacher P001 and room A101 with kLine but has another group and
  // subject. So the teacher clashes over two subjects and the room clashes over two subjects for
  // two groups.
  const std::u16string other = Record("0001", "L", "P001", "1ESOB", "LEC", "RE", "A101", "   CAT");
  const HorarioReport r =
      CheckHorario({kHeader, kLine, other, Trailer(2)}, SmallSchool(), nullptr, u"");
  ASSERT_EQ(r.warnings.size(), 2u);  // the teacher and the room
  EXPECT_EQ(r.page.find("Sin choques."), std::string::npos);
  // Warnings get ids w0, w1 in order. The clash cell carries the class "choque", the subject code
  // with its full name as a title, then the teacher and the room, and one link per clash it is
  // part of.
  EXPECT_NE(r.page.find("<li id=\"w0\">el profesor P001"), std::string::npos);
  // The line is in both clashes: its cell links to each.
  EXPECT_NE(r.page.find("<div class=\"c choque\"><b title=\"Matemáticas\">MAT</b> P001 A101 <a "
                        "class=\"marca\" href=\"#w0\">choque</a> <a class=\"marca\" "
                        "href=\"#w1\">choque</a></div>"),
            std::string::npos);
}

}  // namespace
}  // namespace tpd::test
