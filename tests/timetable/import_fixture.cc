/*
 * Builds the folders a timetable import reads, then runs the import and reads back what it wrote.
 * The constructor makes the txt and PTEMP folders and a subjects file whose header carries a
 * centre code. MakeSchool and MakeSoluc write the DBF tables through MakeTable. Run hands those
 * folders to ImportTimetable with a clock the test controls. OutputLines splits the written file
 * at CR LF, so the tables and the subjects file must be in place before Run.
 */
#include "tests/timetable/import_fixture.h"

#include <filesystem>

#include "platform/file_system.h"
#include "tests/support/table_by_name.h"

namespace tpd::test {


// Values are set as text by position, so row[i] goes to fields[i], and a shorter row leaves the
// later fields unset. Calling this again for a name that exists rebuilds that table, which is how
// the tests swap SOLUC's layout.
void MakeTable(const std::u16string& folder, const std::string& name,
               const std::vector<FieldDef>& fields, const std::vector<Row>& rows) {
  Table table(folder, U(name) + u".DBF");
  table.Create(fields);
  table.Open(Share::kShared, Access::kReadWrite);
  for (const Row& row : rows) {
    table.Append();
    for (std::size_t i = 0; i < row.size(); ++i) SetText(table, fields[i].name, U(row[i]));
    table.Post();
  }
  table.Close();
}

ImportFixture::ImportFixture() {
  std::filesystem::create_directory(dir_.path() / "txt");
  std::filesystem::create_directory(dir_.path() / "PTEMP");
  // txt_ ends in a separator because file paths are formed by plain concatenation, as in
  // WriteSubjects.
  txt_ = (dir_ / "txt") + std::u16string(PathSeparator());
  ptemp_ = dir_ / "PTEMP";
  // SubjectsHeader yields 51 characters ("0" plus a 50-wide name), so this text starts at column
  // 52 and its first eight characters, "28001234", are the centre code.
  WriteSubjects(SubjectsHeader("28001234010320260800") + "\r\n1MAT\r\n");
}

std::string SubjectsHeader(const std::string& from_column_52) {
  return "0" + Padded("DRUV_ASIGNAT.TXT", 50) + from_column_52;
}

// Pads but never cuts: ("AB", 5) gives "AB   ", and a text longer than width comes back whole.
std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

void ImportFixture::MakeSchool() {
  constexpr auto kText = FieldKind::kText;
  MakeTable(ptemp_, "DIASHORAST",
            {{u"DIHO", kText, 10},
             {u"CODDIHO", kText, 10},
             {u"DIA", kText, 20},
             {u"HORA", kText, 8},
             {u"MARCO", kText, 1}},
            {
                {"23", "0203", "2", "3", "0"},    // the worked example
                {"11", "0101", "1", "1", "0"},    // two rows for Monday's first period:
                {"11", "0199", "1", "1", "0"},    // the first one counts
                {"91", "0901", "9", "1", "0"},    // a day outside 1-7
                {"121", "1201", "12", "1", "0"},  // a two-digit day
                {"31", "0301", "3", "1", ""},     // a row without MARCO
            });
  MakeTable(ptemp_, "GRUPOST", {{u"ABREV", kText, 10}, {u"NIVEL", kText, 5}},
            {{"1ESOA", "ESO"}, {"2ESOB", "ESO"}});
  MakeTable(ptemp_, "ASIGNOMT",
            {{u"COD", kText, 10},
             {u"CODTAREA", kText, 10},
             {u"CODDRUV", kText, 20},
             {u"CODIDIDRUV", kText, 10}},
            {
                {"LENB", "", "LCL", "ING"},
                {"RELB", "", "RE", "ING"},
                {"RELE", "", "RE", ""},
                {"RELL", "", "re", "ING"},
                {"MATB", "", "MAT", "   "},
                {"LARGA", "", "ABCDEFGHIJKLMNOPQRST", "ING"},
                {"*GUA", "GUA", "", ""},
                {"*NOT", "", "", ""},
            });
  MakeTable(ptemp_, "AULAT", {{u"ABREV", kText, 10}}, {{"LAB"}});
  MakeTable(ptemp_, "PROFT", {{u"COD", kText, 4}}, {{"JPG"}});
}

void ImportFixture::MakeSoluc(const std::vector<Row>& rows) {
  constexpr auto kText = FieldKind::kText;
  // The widths are larger than most values, so the 12-character group and room in the tests fit
  // unchanged.
  MakeTable(ptemp_, "SOLUC",
            {{u"DIA", kText, 12},
             {u"HORA", kText, 8},
             {u"MARCO", kText, 4},
             {u"PROF", kText, 5},
             {u"CODGRUPO", kText, 12},
             {u"TAREA", kText, 10},
             {u"ASIG", kText, 10},
             {u"AULA", kText, 12}},
            rows);
}

void ImportFixture::WriteSubjects(const std::string& bytes) {
  WriteBytes(ToPath(txt_ + u"druv_asignat.txt"), bytes);
}

void ImportFixture::Run() {
  ImportContext ctx;
  ctx.dirTxt = txt_;
  ctx.table_folder = ptemp_;
  clock_reads_ = 0;
  // clock_reads_ is reset on each Run, so the first read gives header_time_ and every later read
  // gives trailer_time_; the count lets a test check how many reads there were.
  ctx.clock = [this] { return clock_reads_++ == 0 ? header_time_ : trailer_time_; };
  ImportTimetable(ctx);
}

std::vector<std::string> ImportFixture::OutputLines() const {
  std::string bytes = ReadBytes(ToPath(OutputPath()));
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each CR LF ends a line. Text after the last CR LF is not returned, but it leaves start short
  // of the size, which the check below reports.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "the file does not end with CR LF";
  return lines;
}

}  // namespace tpd::test
