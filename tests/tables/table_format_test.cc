// The bytes of the tables we write: every dBase reader must open them and read the same values.
#include "tests/tables/table_fixtures.h"

namespace tpd::test {
namespace {

// Lays out a 32-byte descriptor as written for non-level-7 tables: name from byte 0, type at 11,
// length at 16 and decimals at 17. Every width used here is under 256, so a single length byte is
// enough.
std::string Descriptor(const std::string& name, char type, int length, int decimals) {
  std::string d(32, '\0');
  d.replace(0, name.size(), name);
  d[11] = type;
  d[16] = static_cast<char>(length);
  d[17] = static_cast<char>(decimals);
  return d;
}

TEST(TableFormat, HeaderDescriptorsRecordsAndEndMark) {
  TempDir dir;
  Table t(dir.u16(), u"ASIGT.DBF");
  t.Create(std::vector<FieldDef>{Text(u"COD", 4), Logical(u"ESTAREA"), Integer(u"DNI"), Number(u"HORAS")});
  t.Open(Share::kShared, Access::kReadWrite);
  t.Append();
  SetText(t, u"COD", U("Ñu"));
  SetLogical(t, u"ESTAREA", true);
  SetNumber(t, u"DNI", -42);
  SetNumber(t, u"HORAS", 16.5);
  t.Post();
  t.Append();  // a row whose fields are never written
  t.Post();
  t.Append();
  SetLogical(t, u"ESTAREA", false);
  t.Post();
  t.Close();

  std::string expected;
  expected += std::string("\x03", 1) + "YMD";  // version, date (checked below)
  expected += std::string("\x03\0\0\0", 4);    // three rows
  expected += std::string("\xA1\0", 2);        // header: 32 + 4 * 32 + 1 = 161
  expected += std::string("\x25\0", 2);        // record: 1 + 4 + 1 + 11 + 20 = 37
  expected += std::string(17, '\0') + "\x57" + std::string(2, '\0');  // driver: code page 1252
  expected += Descriptor("COD", 'C', 4, 0);
  expected += Descriptor("ESTAREA", 'L', 1, 0);
  expected += Descriptor("DNI", 'N', 11, 0);
  expected += Descriptor("HORAS", 'N', 20, 4);
  expected += "\r";
  // The first record starts with a blank delete flag. Then come "Ñu" as the single byte 0xD1 of
  // code page 1252, padded to 4, and T for the logical. DNI is right-aligned in 11 columns, and
  // HORAS is right-aligned in 20 with four decimals.
  expected += " \xD1u  T        -42             16.5000";
  // The second row, whose fields were never set, is 37 blanks: delete flag plus 36 bytes of
  // fields.
  expected += std::string(37, ' ');
  // In the third row only the logical was set, so it holds F among blanks.
  expected += std::string(" ") + "    F" + std::string(31, ' ');
  expected += "\x1A";

  std::string bytes = tpd::test::ReadBytes(dir.path() / "ASIGT.DBF");
  ASSERT_EQ(bytes.size(), expected.size());
  EXPECT_GE(static_cast<unsigned char>(bytes[1]), 100);  // years since 1900
  EXPECT_GE(bytes[2], 1);
  EXPECT_LE(bytes[2], 12);
  EXPECT_GE(bytes[3], 1);
  EXPECT_LE(bytes[3], 31);
  // The date bytes are checked for range and then overwritten, so the comparison does not depend
  // on the day the test runs.
  bytes.replace(1, 3, "YMD");
  EXPECT_EQ(bytes, expected);
}

TEST(TableFormat, EmptyTableHasHeaderAndEndMarkOnly) {
  TempDir dir;
  Table t(dir.u16(), u"PROFT.DBF");
  t.Create(std::vector<FieldDef>{Text(u"ABREV", 10)});
  t.Close();  // committed without ever being opened
  const std::string bytes = tpd::test::ReadBytes(dir.path() / "PROFT.DBF");
  // 32 header bytes, one descriptor of 32, the 0x0D terminator and the 0x1A end mark make 66
  // bytes; no record bytes follow.
  ASSERT_EQ(bytes.size(), 32u + 32 + 1 + 1);
  EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0'));
  EXPECT_EQ(bytes.substr(64, 2), "\r\x1A");
}

}  // namespace
}  // namespace tpd::test
