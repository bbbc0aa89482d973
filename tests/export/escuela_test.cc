// The sample school of examples/escuela exported whole: every table's row count and the rows that
// show its particular cases.
#include <algorithm>

#include "tests/export/export_fixture.h"
#include "platform/file_system.h"

namespace tpd::test {
namespace {

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// The rows whose column `column` holds `value`.
Table Where(const Table& rows, size_t column, const std::string& value) {
  // Keeps the rows in table order; at() throws if a row is shorter than `column`, which fails the
  // test instead of reading past the row.
  Table found;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(found),
               [&](const Row& r) { return r.at(column) == value; });
  return found;
}

// SetUp runs the whole export once per test from the sample's text files, so each test only reads
// the tables it built.
class EscuelaTest : public ExportTest {
 protected:
  void SetUp() override {
    // The input folder is given with a separator on its end, the same way the fixture gives its
    // own, so the sample files are read instead of those in entrada.
    ctx_.dirTxt =
        (SourceDir() / "examples" / "escuela").u16string() + std::u16string(PathSeparator());
    // Starting from 0 means the later check for 1 shows that ExportSteps itself set the status.
    estado_ = 0;
    ExportSteps(ctx());
  }
};

TEST_F(EscuelaTest, EveryTableIsRebuiltWhole) {
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(estado_, 1);
  const struct {
    const char* table;
    size_t rows;
  } counts[] = {{"ASIGNOMT", 46}, {"PROFT", 36},  {"AULAT", 30},
                {"GRUPOST", 24},  {"ASIGT", 211}, {"DIASHORAST", 30}};
  // With no fields Rows gives one empty row per record, so its size is the record count.
  for (const auto& c : counts) EXPECT_EQ(Rows(c.table, {}).size(), c.rows) << c.table;
}

TEST_F(EscuelaTest, SubjectsAndActivities) {
  const Table rows =
      Rows("ASIGNOMT", {"COD", "CODLARGO", "ESTAREA", "CODTAREA", "CODDRUV", "CODIDIDRUV"});
  const Table expected = {
      {"INGBIL", "PLEI(b", "False", "", "ING", "BIL"},
      {"REL1", "RE", "False", "", "REL", ""},
      {"MATEMATICA", "MI", "False", "", "MATEMATICASI", ""},
      {"MATEMATIC1", "MI", "False", "", "MATEMATICASII", ""},
      {"MATEMACCSS", "MAalCSI", "False", "", "MATEMATICASI", "CCSS"},
      {"MATEMACCS1", "MAalCSI", "False", "", "MATEMATICASII", "CCSS"},
      {"DIBUJOTEC1", "DTI", "False", "", "DIBUJOTECNICOII", ""},
      {"EFBACHBACH", "EF", "False", "", "EFBACH", "BACH"},
      {"*GUAR", "Guardia", "True", "GUA", "", ""},
      {"*TUTO", "Tutoría co", "True", "TUT", "", ""},
  };
  // Comparing with a one-row table checks both that the code is unique and what its row holds.
  for (const Row& row : expected) EXPECT_EQ(Where(rows, 0, row[0]), Table{row});
  // Seven rows have ESTAREA set: *GUAR and *TUTO are two of them.
  EXPECT_EQ(Where(rows, 2, "True").size(), 7u);
}

TEST_F(EscuelaTest, TeachersRoomsAndGroups) {
  const Table teachers = Rows("PROFT", {"ABREV", "NOMBRE", "DEPART"});
  EXPECT_EQ(Where(teachers, 0, "P010"),
            (Table{{"P010", "Jiménez Lozano, Pilar", "Francés"}}));  // the first record wins
  EXPECT_EQ(Where(teachers, 0, "p001"), Table{});
  EXPECT_EQ(teachers.back(), (Row{"P036", "Ocaña Ferrándiz, Luis", "Física y Química"}));

  const Table rooms = Rows("AULAT", {"ABREV", "NOMBRE"});
  EXPECT_EQ(rooms.front(), (Row{"A101", "Aula 101 Primera planta"}));
  // The room name's leading space is kept as it stands in the input.
  EXPECT_EQ(Where(rooms, 0, "DESDOB1"), (Table{{"DESDOB1", " Aula de desdoble"}}));
  EXPECT_EQ(Where(rooms, 0, "PISTA"), (Table{{"PISTA", "Pista polideportiva"}}));

  const Table groups = Rows("GRUPOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP"});
  EXPECT_EQ(groups.front(), (Row{"1ESOA", "M", "ESO", "1", "A", "(1º ESO A) M ESO 1 A"}));
  EXPECT_EQ(Where(groups, 0, "2FPBA"),
            (Table{{"2FPBA", "M", "FPB", "2", "A", "(2º FPB A M) MT FPB 2 A"}}));
  EXPECT_EQ(Where(groups, 0, "ENLACE"),
            (Table{{"ENLACE", "M", "NIV", "", "E", "(Enlace) M NIV  E"}}));
}

TEST_F(EscuelaTest, AssignmentsWithTheirHours) {
  const Table rows = Rows("ASIGT", {"CGRUP", "CASIG", "TURNO", "NIVEL", "CURSO", "GRUPO",
                                    "SESIONES", "CASIGDRUV", "CODIDIDRUV", "HORAS"});
  // The rows of `group` whose CASIG is `subject`, in table order, so duplicates show as separate
  // rows.
  const auto in_group = [&](const std::string& group, const std::string& subject) {
    Table found;
    for (const Row& r : Where(rows, 0, group)) {
      if (r[1] == subject) found.push_back(r);
    }
    return found;
  };
  // SESIONES writes one '1' per whole hour up to 13 and a '½' for a half hour; beyond 13 the
  // excess hours come first. For example, 16.5 hours is 13 plus 3.5, giving "3", thirteen '1's and
  // "½".
  const std::string ones13(13, '1');
  // a repeated assignment gives two identical rows; LCL's later hours record is not used
  EXPECT_EQ(in_group("1ESOA", "MAT"),
            Table(2, {"1ESOA", "MAT", "M", "ESO", "1", "A", "1111", "MAT", "", "4"}));
  EXPECT_EQ(in_group("1ESOA", "LCL"),
            (Table{{"1ESOA", "LCL", "M", "ESO", "1", "A", "1111", "LCL", "", "4"}}));
  // the second REL subject is never found: the first of equal DRUV keys is
  EXPECT_EQ(Where(rows, 1, "REL1"), Table{});
  EXPECT_EQ(in_group("2ESOB", "TECDIG"),
            (Table{{"2ESOB", "TECDIG", "M", "ESO", "2", "B", "11½", "TECDIG", "", "2.5"}}));
  EXPECT_EQ(in_group("3ESOA", "INGBIL"),
            (Table{{"3ESOA", "INGBIL", "M", "ESO", "3", "A", "1111½", "ING", "BIL", "4.5"}}));
  EXPECT_EQ(in_group("3ESOC", "INGBIL"), Table{});
  EXPECT_EQ(in_group("3ESOC", "ATEDUC"),  // blank hours
            (Table{{"3ESOC", "ATEDUC", "M", "ESO", "3", "C", "1", "ATEDUC", "", "1"}}));
  EXPECT_EQ(in_group("4ESOA", "MATACA").size(), 1u);
  EXPECT_EQ(in_group("4ESOA", "MATAPL").size(), 0u);
  EXPECT_EQ(
      in_group("2BACT", "MATEMACCS1"),
      (Table{{"2BACT", "MATEMACCS1", "T", "BAC", "2", "T", "1111", "MATEMATICASII", "CCSS", "4"}}));
  EXPECT_EQ(
      in_group("1FPBA", "MPINFO"),
      (Table{{"1FPBA", "MPINFO", "M", "FPB", "1", "A", "3" + ones13 + "½", "MPINFO", "", "16.5"}}));
  EXPECT_EQ(Where(rows, 0, "1FPBA").size(), 3u);  // TUTORIAFPB is no subject
  EXPECT_EQ(in_group("ENLACE", "ESPANOL"), (Table{{"ENLACE", "ESPANOL", "M", "NIV", "", "E",
                                                   std::string(12, '1'), "ESPANOL", "", "12"}}));
  EXPECT_EQ(Where(rows, 0, "3ESOZ"),  // no such group: no group data, default hours
            (Table{{"3ESOZ", "LCL", "", "", "", "", "1", "LCL", "", "1"}}));
}

TEST_F(EscuelaTest, SessionsNumberSixSlotsADay) {
  const Table rows = Rows("DIASHORAST", {"DIA", "HORA", "DIHO", "CODDIHO", "TEXTOHOR", "MINUTOS"});
  ASSERT_EQ(rows.size(), 30u);
  const char* const starts[] = {"08:30", "09:25", "10:20", "11:45", "12:40", "13:35"};
  for (size_t i = 0; i < rows.size(); ++i) {
    // Rows run day by day with six slots each: i = 7 is day 2, slot 2, DIHO "22".
    const std::string day = std::to_string(i / 6 + 1);
    const std::string slot = std::to_string(i % 6 + 1);
    EXPECT_EQ(rows[i][0], day);
    EXPECT_EQ(rows[i][1], slot);
    EXPECT_EQ(rows[i][2], day + slot);
    // CODDIHO is the row number padded to four digits: i = 8 gives "0009" and i = 9 gives "0010".
    EXPECT_EQ(rows[i][3], (i < 9 ? "000" : "00") + std::to_string(i + 1));
    // Only the first seven characters are checked, the slot number, a dash and its start time,
    // such as "1-08:30".
    EXPECT_EQ(rows[i][4].substr(0, 7), slot + "-" + starts[i % 6]);
    EXPECT_EQ(rows[i][5], "55");
  }
}

}  // namespace
}  // namespace tpd::test
