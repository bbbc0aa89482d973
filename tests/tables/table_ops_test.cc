// The table operations and states, as the runs use them.
#include <cmath>
#include <limits>

#include "tests/tables/table_fixtures.h"
#include "platform/file_system.h"

namespace tpd::test {
namespace {

// MakeTextTable fills these fields in order, so a row with fewer than four values leaves the rest
// blank.
const std::vector<FieldDef> kAsigFields = {Text(u"COD", 10), Text(u"CODDRUV", 10),
                                           Text(u"CODIDIDRUV", 10), Text(u"NOMBRE", 80)};

class TableTest : public ::testing::Test {
 protected:
  std::u16string folder() const { return dir_.u16(); }
  std::u16string PathOf(const char* file) const { return dir_ / file; }

  // A table of one field of each kind, open for writing, with one new row being inserted.
  void StartRow(Table& t) {
    // Create, Open and Append must come in this order. Set calls need a row being inserted or
    // edited, as StateErrors shows. The looping tests rely on Create leaving KINDS with only this
    // new row, since each case reads back its first row.
    t.Create(std::vector<FieldDef>{Text(u"T80", 80), Text(u"T10", 10), Text(u"T5", 5), Logical(u"FLAG"), Integer(u"DNI"),
              Number(u"HORAS")});
    t.Open(Share::kShared, Access::kReadWrite);
    t.Append();
  }

  TempDir dir_;
};

// Widths count bytes of code page 1252. "Física y Química" becomes "Físic" because í is one byte,
// and € is one byte too. ł and ź are outside the page and turn into "?". Trailing blanks are
// stripped on reading but leading ones are kept.
TEST_F(TableTest, TextIsCutToTheWidthInBytesAndReadWithoutTrailingBlanks) {
  struct Case {
    const char16_t* field;
    std::string written;
    std::string read;
  } cases[] = {
      {u"T80", std::string(90, 'a'), std::string(80, 'a')},
      {u"T10", "MAT", "MAT"},
      {u"T10", "MAT ", "MAT"},
      {u"T10", "  A  B  ", "  A  B"},
      {u"T10", "", ""},
      {u"T5", "Física y Química", "Físic"},  // one byte per accented letter
      {u"T5", "€uros", "€uros"},
      {u"T5", "łódź", "?ód?"},  // not in the code page: "?"
  };
  for (const Case& c : cases) {
    Table t(folder(), u"KINDS");
    StartRow(t);
    SetText(t, c.field, U(c.written));
    t.Post();
    // Each case is read twice: from the row just posted, and from the bytes after reopening.
    EXPECT_EQ(AsText(t, c.field), U(c.read)) << c.written;
    t.Close();
    t.Open(Share::kShared, Access::kReadOnly);
    EXPECT_EQ(AsText(t, c.field), U(c.read)) << c.written << " after reopening";
    t.Close();
  }
}

// HORAS is N(20,4) and takes a value only if it is exact at four decimals and fits 20 columns.
// 1.3333 fits; 1/3 and 0.00005 need more decimals. 1e16 needs 17 digits plus ".0000", which is 22
// columns, while 123456789012345 needs 15 + 5 = 20. DNI takes only 32-bit whole numbers, so
// 2147483648 is refused.
TEST_F(TableTest, NumbersReadBackExactlyOrAreRefused) {
  struct Case {
    const char16_t* field;
    double value;
    bool stored;
  } cases[] = {
      {u"HORAS", 2.5, true},
      {u"HORAS", 16.5, true},
      {u"HORAS", 1.3333, true},
      {u"HORAS", -7.25, true},
      {u"HORAS", 0, true},
      {u"HORAS", 123456789012345.0, true},  // 20 columns with the four decimals
      {u"HORAS", 1.0 / 3, false},
      {u"HORAS", 0.00005, false},
      {u"HORAS", 1e16, false},
      {u"HORAS", std::nan(""), false},
      {u"HORAS", std::numeric_limits<double>::infinity(), false},
      {u"DNI", 2147483647, true},
      {u"DNI", -2147483648.0, true},
      {u"DNI", 12345678, true},
      {u"DNI", 2.5, false},
      {u"DNI", 2147483648.0, false},
  };
  for (const Case& c : cases) {
    Table t(folder(), u"KINDS");
    StartRow(t);
    // The refusal comes from SetNumber itself, so nothing is posted for that case.
    if (!c.stored) {
      EXPECT_THROW(SetNumber(t, c.field, c.value), Error) << c.value;
      continue;
    }
    SetNumber(t, c.field, c.value);
    t.Post();
    t.Close();
    t.Open(Share::kShared, Access::kReadOnly);
    // Equality is exact: the stored text must parse back to the very same double.
    EXPECT_EQ(AsNumber(t, c.field), c.value);
  }
}

// Row after row in one table, the same values again and again and the same value in fields of
// other kinds: each row reads back what was written to it, and a refused value is refused again.
TEST_F(TableTest, NumbersWrittenRowAfterRow) {
  struct Case {
    const char16_t* field;
    double value;
    bool stored;
  } cases[] = {
      {u"HORAS", 2.5, true},       {u"DNI", 12345678, true}, {u"HORAS", 12345678, true},
      {u"HORAS", 1.0 / 3, false},  {u"HORAS", 4, true},      {u"DNI", 2.5, false},
      {u"HORAS", 16.5, true},      {u"DNI", 4, true},        {u"HORAS", 0, true},
  };
  Table t(folder(), u"KINDS");
  StartRow(t);
  // Holds each case in the order its row was appended, refused ones included, so the read-back
  // walk can pair the n-th row after StartRow's with the n-th entry.
  std::vector<const Case*> written;
  for (int round = 0; round < 3; ++round) {
    for (const Case& c : cases) {
      t.Append();
      // After a refusal the row is still posted, with that field blank. Later rounds show that an
      // earlier refusal does not turn into acceptance and does not affect the values stored beside
      // it.
      if (!c.stored) {
        EXPECT_THROW(SetNumber(t, c.field, c.value), Error) << c.value << " round " << round;
      } else {
        SetNumber(t, c.field, c.value);
      }
      t.Post();
      written.push_back(&c);
    }
  }
  t.Close();
  t.Open(Share::kShared, Access::kReadOnly);
  t.First();
  t.Next();  // the row StartRow began
  for (const Case* c : written) {
    if (c->stored) {
      EXPECT_EQ(AsNumber(t, c->field), c->value);
    } else {
      EXPECT_EQ(AsText(t, c->field), u"") << c->value;  // never written
    }
    t.Next();
  }
}

// The text gives the shortest decimal that round-trips the double. 0.1 + 0.2 prints as
// 0.30000000000000004, which has more than four decimals; 1e10 is whole but above 2147483647.
TEST_F(TableTest, NumberRefusalSaysWhy) {
  Table t(folder(), u"ASIGT.DBF");
  StartRow(t);
  EXPECT_ERROR_TEXT(SetNumber(t, u"HORAS", 0.1 + 0.2),
                    u"Cannot write field 'HORAS': the number 0.30000000000000004 cannot be stored "
                    u"exactly in N(20,4).\nTable: " +
                        PathOf("ASIGT.DBF"));
  EXPECT_ERROR_TEXT(SetNumber(t, u"DNI", 1e10),
                    u"Cannot write field 'DNI': the number 10000000000 is not a 32-bit whole "
                    u"number.\nTable: " +
                        PathOf("ASIGT.DBF"));
}

// A row posted with nothing set reads blank in every kind: "" as text, 0 through AsInteger, and ""
// for the logical rather than "False".
TEST_F(TableTest, FieldsNeverWrittenReadEmpty) {
  Table t(folder(), u"KINDS");
  StartRow(t);
  t.Post();
  t.Close();
  t.Open(Share::kShared, Access::kReadOnly);
  EXPECT_EQ(AsText(t, u"T10"), u"");
  // A blank numeric field gives 0 through AsInteger without an error; unlike the non-numeric text
  // in ReadsThatDoNotConvertNameFieldAndRow, it is not refused.
  EXPECT_EQ(AsInteger(t, u"HORAS"), 0);
  EXPECT_EQ(AsText(t, u"HORAS"), u"");
  EXPECT_EQ(AsInteger(t, u"DNI"), 0);
  EXPECT_EQ(AsText(t, u"FLAG"), u"");
}

// SetText on a numeric field parses the text, and the field then keeps its own formatting, so " 42
// " reads back as "42". A text field keeps " -12" as written but still reads as the number -12.
// AsInteger rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
TEST_F(TableTest, ReadsConvertBetweenKinds) {
  struct Case {
    const char16_t* field;
    std::u16string text;  // written with SetText
    std::u16string as_text;
    double as_number;
    std::int32_t as_integer;
  } cases[] = {
      {u"HORAS", u"2.5", u"2.5", 2.5, 2},  // halves go to the even neighbour
      {u"HORAS", u"3.5", u"3.5", 3.5, 4}, {u"HORAS", u"-2.5", u"-2.5", -2.5, -2},
      {u"HORAS", u"16", u"16", 16, 16},   {u"DNI", u" 42 ", u"42", 42, 42},
      {u"T10", u"7", u"7", 7, 7},         {u"T10", u" -12", u" -12", -12, -12},
  };
  for (const Case& c : cases) {
    Table t(folder(), u"KINDS");
    StartRow(t);
    SetText(t, c.field, c.text);
    t.Post();
    EXPECT_EQ(AsText(t, c.field), c.as_text) << S(c.text);
    EXPECT_EQ(AsNumber(t, c.field), c.as_number) << S(c.text);
    EXPECT_EQ(AsInteger(t, c.field), c.as_integer) << S(c.text);
  }
}

TEST_F(TableTest, ReadsThatDoNotConvertNameFieldAndRow) {
  Table t(folder(), u"KINDS");
  StartRow(t);
  SetText(t, u"T10", u"L");
  SetLogical(t, u"FLAG", true);
  t.Post();
  // A set logical reads as the text "True", which AsInteger then refuses in the same way as any
  // non-number.
  EXPECT_EQ(AsText(t, u"FLAG"), u"True");
  const std::u16string table = u"\nTable: " + PathOf("KINDS.DBF");
  // Read errors give the field, the row counted from 1 and the offending text, and put the table's
  // path on a second line.
  EXPECT_ERROR_TEXT(AsInteger(t, u"T10"),
                    u"Cannot read field 'T10' of row 1: 'L' is not a 32-bit whole number." + table);
  EXPECT_ERROR_TEXT(AsInteger(t, u"FLAG"),
                    u"Cannot read field 'FLAG' of row 1: 'True' is not a 32-bit whole number." +
                        table);
  // The row must be in Edit for the write errors below to come from the value and not from the
  // row's state.
  t.Edit();
  // The decimal comma is not accepted when parsing text into a number.
  EXPECT_ERROR_TEXT(SetText(t, u"HORAS", u"2,5"),
                    u"Cannot write field 'HORAS': the text '2,5' is not a number." + table);
  EXPECT_ERROR_TEXT(
      SetLogical(t, u"T10", true),
      u"Cannot write field 'T10': a logical value cannot be stored in C(10)." + table);
}

// Open makes the first row current, so Eof is false at once on a non-empty table.
TEST_F(TableTest, WalkingFollowsTableOrderAndEndOfTable) {
  MakeTextTable(folder(), u"ASIGNOMT.DBF", kAsigFields, {{u"A"}, {u"B"}, {u"C"}});
  Table t(folder(), u"ASIGNOMT");
  t.Open(Share::kShared, Access::kReadOnly);
  EXPECT_FALSE(t.Eof());
  std::u16string walked;
  for (t.First(); !t.Eof(); t.Next()) walked += AsText(t, u"COD");
  EXPECT_EQ(walked, u"ABC");
  EXPECT_EQ(AsText(t, u"COD"), u"C");  // the last row stays current
  // A Next past the last row is what sets Eof; First clears it again.
  t.Next();
  EXPECT_TRUE(t.Eof());
  t.First();
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(AsText(t, u"COD"), u"A");
  EXPECT_EQ(t.RowCount(), 3);
}

// An empty table is at its end straight after Open and after First. Locate finds nothing, and
// reading a field with no current row gives "" rather than an error; the same holds under
// exclusive read-only sharing.
TEST_F(TableTest, EmptyTableIsAtItsEndAtOnce) {
  Table t(folder(), u"EMPTY");
  t.Create(kAsigFields);
  t.Open(Share::kShared, Access::kReadWrite);
  EXPECT_TRUE(t.Eof());
  t.First();
  EXPECT_TRUE(t.Eof());
  EXPECT_FALSE(Locate(t, u"COD", {u""}));
  EXPECT_EQ(AsText(t, u"COD"), u"");
  t.Close();
  t.Open(Share::kExclusive, Access::kReadOnly);
  EXPECT_TRUE(t.Eof());
  t.Next();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.RowCount(), 0);
}

// Four ways of leaving an Edit pending: Post, First, Next and Locate. Each must store the change
// in the first row only, both in memory and on disk. Every round re-creates ASIGNOMT, so the
// second row reading "" and the count of 2 also show that no earlier round's rows remain.
TEST_F(TableTest, ChangedRowIsStoredByPostFirstNextAndLocate) {
  for (int how = 0; how < 4; ++how) {
    Table t(folder(), u"ASIGNOMT");
    t.Create(kAsigFields);
    t.Open(Share::kShared, Access::kReadWrite);
    for (const char16_t* cod : {u"A", u"B"}) {
      t.Append();
      SetText(t, u"COD", cod);
      t.Post();
    }
    t.First();
    t.Edit();
    SetText(t, u"NOMBRE", u"changed");
    switch (how) {
      case 0:
        t.Post();
        break;
      case 1:
        t.First();
        break;
      case 2:
        t.Next();
        break;
      case 3:
        Locate(t, u"COD", {u"B"});
        break;
    }
    t.First();
    EXPECT_EQ(AsText(t, u"NOMBRE"), u"changed") << how;
    t.Next();
    EXPECT_EQ(AsText(t, u"NOMBRE"), u"") << how;
    t.Close();
    t.Open(Share::kShared, Access::kReadOnly);
    // After reopening, the current row is the first, the one that was changed.
    EXPECT_EQ(AsText(t, u"NOMBRE"), u"changed") << how << " after reopening";
    EXPECT_EQ(t.RowCount(), 2);
  }
}

// Posted rows keep posting order and are not sorted by COD: Z, A, M. Changing the first row to Y
// happens in place, so the walk reads YAM.
TEST_F(TableTest, PostedRowGoesToTheEndAndIsCurrent) {
  Table t(folder(), u"ORDER");
  t.Create(kAsigFields);
  t.Open(Share::kShared, Access::kReadWrite);
  for (const char16_t* cod : {u"Z", u"A", u"M"}) {
    t.Append();
    SetText(t, u"COD", cod);
    t.Post();
    EXPECT_EQ(AsText(t, u"COD"), cod);
    EXPECT_FALSE(t.Eof());
  }
  t.First();
  t.Edit();
  SetText(t, u"COD", u"Y");
  t.Next();  // posts in place, moves to the second row
  EXPECT_EQ(AsText(t, u"COD"), u"A");
  t.Close();
  t.Open(Share::kShared, Access::kReadOnly);
  std::u16string walked;
  for (t.First(); !t.Eof(); t.Next()) walked += AsText(t, u"COD");
  EXPECT_EQ(walked, u"YAM");
}

// Locate answers the same whether it searches row by row (a table being written) or through
// its index (a table only read).
class LocateTest : public TableTest, public ::testing::WithParamInterface<bool> {};

// With false the table is opened read-only; with true an unchanged row is edited and posted, so
// the table counts as written. The cases cover the same ground either way: whole and
// case-sensitive values, no prefix, no wildcard and no trimming of the search value. Duplicates
// yield the first in table order (MAT gives "first", not "fifth"), and keys compare field by
// field, never as joined text (A|BC against AB|C).
TEST_P(LocateTest, FindsTheFirstExactWholeMatchWithCase) {
  MakeTextTable(folder(), u"ASIGNOMT.DBF", kAsigFields,
                {{u"MAT", u"MATE", u"A", u"first"},
                 {u"MATE", u"MATE", u"B", u"second"},
                 {u"LENB", u"LCL", u"ING", u"third"},
                 {u"LENB", u"LCL", u"", u"fourth"},
                 {u"MAT", u"X", u"Y", u"fifth"},
                 {u"ABCDEFGHIJ", u"", u"", u"sixth"},
                 {u"M*", u"Ñ", u"é", u"seventh"},
                 {u"SPLIT", u"AB", u"C", u"eighth"}});
  const bool being_written = GetParam();
  // The third argument names the component, and errors from this handle then start with that name
  // (see UnknownFieldNamesTheComponent).
  Table t(folder(), u"ASIGNOMT", u"wwTableNomAsg");
  t.Open(Share::kExclusive, being_written ? Access::kReadWrite : Access::kReadOnly);
  if (being_written) {
    t.Edit();  // an unchanged row posted: the table now counts as written
    t.Post();
  }
  struct Case {
    const char16_t* keys;
    std::vector<std::u16string> values;
    const char16_t* found;  // NOMBRE of the row found; nullptr: none
  } cases[] = {
      {u"COD", {u"MAT"}, u"first"},
      {u"COD", {u"mat"}, nullptr},
      {u"COD", {u"MA"}, nullptr},
      {u"CODDRUV", {u"MAT"}, nullptr},
      {u"COD", {u"MATE"}, u"second"},
      {u"COD", {u"LENB"}, u"third"},
      {u"CODDRUV;CODIDIDRUV", {u"LCL", u"ING"}, u"third"},
      {u"CODDRUV;CODIDIDRUV", {u"LCL", u""}, u"fourth"},
      {u"CODDRUV;CODIDIDRUV", {u"MATE", u"ING"}, nullptr},
      {u"CODDRUV;CODIDIDRUV", {u"X", u"Y"}, u"fifth"},
      {u"COD", {u"ABCDEFGHIJ"}, u"sixth"},
      {u"COD", {u"ABCDEFGHIJK"}, nullptr},  // longer than the field: never cut to fit
      {u"COD", {u"M*"}, u"seventh"},
      {u"COD", {u"MA*"}, nullptr},  // "*" is no wildcard
      {u"CODDRUV;CODIDIDRUV", {u"Ñ", u"é"}, u"seventh"},
      {u"COD", {u""}, nullptr},
      {u"COD", {u"MAT "}, nullptr},
      {u"CODDRUV;CODIDIDRUV", {u"A", u"BC"}, nullptr},  // the same text split elsewhere
      {u"CODDRUV;CODIDIDRUV", {u"AB", u"C"}, u"eighth"},
  };
  for (const Case& c : cases) {
    // Each case starts on the LENB row, so a failed Locate can be seen to leave the current row
    // alone: NOMBRE still reads "third".
    Locate(t, u"COD", {u"LENB"});  // a known current row
    const bool found = c.values.size() == 1 ? Locate(t, c.keys, {c.values[0]})
                                            : Locate(t, c.keys, {c.values[0], c.values[1]});
    EXPECT_EQ(found, c.found != nullptr) << S(c.keys) << " " << S(c.values[0]);
    EXPECT_EQ(AsText(t, u"NOMBRE"), c.found ? c.found : u"third") << S(c.values[0]);
  }
  // From wherever the current row is, the end of the table included.
  while (!t.Eof()) t.Next();
  // Locate also works from the end of the table, finding the first match and clearing Eof.
  EXPECT_TRUE(Locate(t, u"COD", {u"MAT"}));
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(AsText(t, u"NOMBRE"), u"first");
}

INSTANTIATE_TEST_SUITE_P(ReadOnlyAndBeingWritten, LocateTest, ::testing::Values(false, true));

// While a row is being inserted or edited, Locate posts it before searching, so the search sees
// its new values: after the edit only "B" is found.
TEST_F(TableTest, LocateSeesRowsPostedAfterAnEarlierLocate) {
  Table t(folder(), u"ASIGNOMT");
  t.Create(kAsigFields);
  t.Open(Share::kShared, Access::kReadWrite);
  EXPECT_FALSE(Locate(t, u"COD", {u"A"}));
  t.Append();
  SetText(t, u"COD", u"A");
  EXPECT_TRUE(Locate(t, u"COD", {u"A"}));  // the row being inserted is posted first
  t.Edit();
  SetText(t, u"COD", u"B");
  EXPECT_FALSE(Locate(t, u"COD", {u"A"}));
  EXPECT_TRUE(Locate(t, u"COD", {u"B"}));
}

// Row i gets key K(i mod 5000) and NOMBRE i, so each key occurs four times and its first row has
// NOMBRE equal to its number. Sampling every seventh key checks that the index returns the
// earliest row in table order, not just any match; K5000 was never made.
TEST_F(TableTest, IndexedLocateKeepsTableOrderAtScale) {
  std::vector<std::vector<std::u16string>> rows;
  for (int i = 0; i < 20000; ++i) {
    rows.push_back({u"K" + IntToText(i % 5000), u"", u"", IntToText(i)});
  }
  MakeTextTable(folder(), u"BIG", kAsigFields, rows);
  Table t(folder(), u"BIG");
  t.Open(Share::kShared, Access::kReadOnly);
  for (int k = 0; k < 5000; k += 7) {
    ASSERT_TRUE(Locate(t, u"COD", {u"K" + IntToText(k)}));
    EXPECT_EQ(AsText(t, u"NOMBRE"), IntToText(k));  // the first of its four rows
  }
  EXPECT_FALSE(Locate(t, u"COD", {u"K5000"}));
}

// The same handle closed and opened again on a table rebuilt with its fields in another order:
// Locate must look in the fields of the table now open, not where they were before.
TEST_F(TableTest, LocateAfterReopenUsesTheNewFieldOrder) {
  MakeTextTable(folder(), u"GRUPOST", {Text(u"ABREV", 10), Text(u"NIVEL", 5)},
                {{u"G1", u"ESO"}, {u"G2", u"BAC"}});
  Table t(folder(), u"GRUPOST");
  t.Open(Share::kShared, Access::kReadOnly);
  ASSERT_TRUE(Locate(t, u"ABREV", {u"G2"}));
  EXPECT_EQ(AsText(t, u"NIVEL"), u"BAC");
  t.Close();

  // GRUPOST is rebuilt while the handle is closed, with its fields swapped and new rows; "BAC"
  // exists only in the old table.
  MakeTextTable(folder(), u"GRUPOST", {Text(u"NIVEL", 5), Text(u"ABREV", 10)},
                {{u"FP", u"G3"}, {u"ESO", u"G2"}});
  t.Open(Share::kShared, Access::kReadOnly);
  EXPECT_FALSE(Locate(t, u"ABREV", {u"BAC"}));
  ASSERT_TRUE(Locate(t, u"ABREV", {u"G2"}));
  EXPECT_EQ(AsText(t, u"NIVEL"), u"ESO");
  // Switching the key field on one handle, and switching back, must keep giving answers from the
  // current fields.
  ASSERT_TRUE(Locate(t, u"NIVEL", {u"FP"}));  // another key on the same handle
  EXPECT_EQ(AsText(t, u"ABREV"), u"G3");
  ASSERT_TRUE(Locate(t, u"ABREV", {u"G2"}));  // and back
  EXPECT_EQ(AsText(t, u"NIVEL"), u"ESO");
}

// A handle made without a component name reports a bare "Field ... not found"; the component
// handle prefixes its name. Field names match without regard to case. After Close no field is
// known, so even COD is not found.
TEST_F(TableTest, UnknownFieldNamesTheComponent) {
  MakeTextTable(folder(), u"ASIGNOMT", {Text(u"COD", 10)}, {{u"A"}});
  Table step(folder(), u"ASIGNOMT.DBF");
  Table component(folder(), u"ASIGNOMT", u"wwTableNomAsg");
  step.Open(Share::kShared, Access::kReadWrite);
  EXPECT_ERROR_TEXT(AsText(step, u"CODDRUV"), u"Field 'CODDRUV' not found");
  EXPECT_ERROR_TEXT(Locate(step, u"COD;CODDRUV", {u"A", u"B"}), u"Field 'CODDRUV' not found");
  step.Append();
  EXPECT_ERROR_TEXT(SetNumber(step, u"HORAS", 1), u"Field 'HORAS' not found");
  step.Close();
  component.Open(Share::kExclusive, Access::kReadOnly);
  EXPECT_ERROR_TEXT(Locate(component, u"CODDRUV;CODIDIDRUV", {u"A", u"B"}),
                    u"wwTableNomAsg: Field 'CODDRUV' not found");
  EXPECT_ERROR_TEXT(AsInteger(component, u"DIA"), u"wwTableNomAsg: Field 'DIA' not found");
  EXPECT_EQ(AsText(component, u"cod"), u"A");  // names are matched without regard to case
  component.Close();
  EXPECT_ERROR_TEXT(AsText(component, u"COD"), u"wwTableNomAsg: Field 'COD' not found");
}

// On a handle never opened, First throws but Eof simply answers true. Read-only access refuses
// Append and Edit, and a read-write table still refuses a Set until a row is appended or edited.
TEST_F(TableTest, StateErrors) {
  MakeTextTable(folder(), u"AULAT", {Text(u"ABREV", 10)}, {{u"A12"}});
  const std::u16string table = u"\nTable: " + PathOf("AULAT.DBF");
  Table t(folder(), u"AULAT");
  EXPECT_ERROR_TEXT(t.First(), u"The table is not open." + table);
  EXPECT_TRUE(t.Eof());
  t.Open(Share::kShared, Access::kReadOnly);
  EXPECT_ERROR_TEXT(t.Append(), u"The table is open for reading only." + table);
  EXPECT_ERROR_TEXT(t.Edit(), u"The table is open for reading only." + table);
  t.Close();
  t.Open(Share::kShared, Access::kReadWrite);
  EXPECT_ERROR_TEXT(
      SetText(t, u"ABREV", u"X"),
      u"Cannot write field 'ABREV': the row is not being inserted or changed." + table);
}

// A missing folder is reported as such by both Open and Create. Components open PROFT.DBF for
// wwTableProfesor, and a failed Open leaves the handle closed with no fields.
TEST_F(TableTest, OpenFailuresNameTheFileOrFolder) {
  const std::u16string missing = dir_ / "PTEMP";
  EXPECT_ERROR_TEXT(Table(missing, u"PROFT").Open(Share::kExclusive, Access::kReadOnly),
                    u"Folder does not exist.\nFolder: " + missing);
  EXPECT_ERROR_TEXT(Table(missing, u"PROFT.DBF").Create(std::vector<FieldDef>{Text(u"A", 1)}),
                    u"Folder does not exist.\nFolder: " + missing);
  Components c(folder());
  EXPECT_ERROR_TEXT(c.wwTableProfesor.Open(Share::kExclusive, Access::kReadOnly),
                    u"Table does not exist.\nTable: " + PathOf("PROFT.DBF"));
  EXPECT_TRUE(c.wwTableProfesor.Fields().empty());  // left closed
}

// The table name is accepted with or without .DBF and in any case.
TEST_F(TableTest, NameWithOrWithoutEndingInAnyCase) {
  MakeTextTable(folder(), u"GRUPOST.DBF", {Text(u"ABREV", 10)}, {{u"1A"}});
  for (const char16_t* name : {u"GRUPOST", u"GRUPOST.DBF", u"grupost.dbf", u"GrupoSt"}) {
    Table t(folder(), name);
    t.Open(Share::kShared, Access::kReadOnly);
    EXPECT_EQ(AsText(t, u"ABREV"), u"1A") << S(name);
  }
  // A table whose file name another program wrote in lower case.
  std::filesystem::rename(dir_.path() / "GRUPOST.DBF", dir_.path() / "soluc.dbf");
  // Given a trailing separator and the upper-case name SOLUC, the handle still finds the
  // lower-case soluc.dbf.
  Table soluc(folder() + u"/", u"SOLUC");
  soluc.Open(Share::kExclusive, Access::kReadOnly);
  EXPECT_EQ(AsText(soluc, u"ABREV"), u"1A");
}

// Create checks the field list before writing anything. It refuses an empty list, a repeated name,
// names of 11 characters or in lower case, and text widths outside 1 to 254. The final check shows
// that no refused Create leaves a file behind.
TEST_F(TableTest, FieldListsThatCannotBeATable) {
  const std::u16string table = u"\nTable: " + PathOf("BAD.DBF");
  struct Case {
    std::vector<FieldDef> fields;
    std::u16string text;
  } cases[] = {
      {{}, u"Cannot create the table: it has no fields."},
      {{Text(u"A", 1), Text(u"A", 2)}, u"Cannot create the table: the field 'A' is listed twice."},
      {{Text(u"NAMETOOLONG", 2)},
       u"Cannot create the table: the field name 'NAMETOOLONG' is not valid."},
      {{Text(u"cod", 2)}, u"Cannot create the table: the field name 'cod' is not valid."},
      {{Text(u"T", 0)},
       u"Cannot create the table: the text field 'T' has the width 0, not 1 to 254."},
      {{Text(u"T", 255)},
       u"Cannot create the table: the text field 'T' has the width 255, not 1 to 254."},
  };
  for (const Case& c : cases) {
    Table t(folder(), u"BAD");
    EXPECT_ERROR_TEXT(t.Create(c.fields), c.text + table);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

// While the table is open, Fields lists the definitions it was created with, and after Close it is
// empty. After reopening, integer and number are told apart again from the file, whose descriptors
// for them differ only in width and decimals (N(11,0) and N(20,4) in the byte-format test).
TEST_F(TableTest, FieldsOfACreatedTable) {
  Table t(folder(), u"KINDS");
  StartRow(t);
  ASSERT_EQ(t.Fields().size(), 6u);
  EXPECT_EQ(t.Fields()[0].name, u"T80");
  EXPECT_EQ(t.Fields()[0].width, 80);
  EXPECT_EQ(t.Fields()[3].kind, FieldKind::kLogical);
  EXPECT_EQ(t.Fields()[4].kind, FieldKind::kInteger);
  EXPECT_EQ(t.Fields()[5].kind, FieldKind::kNumber);
  t.Post();
  t.Close();
  EXPECT_TRUE(t.Fields().empty());
  t.Open(Share::kShared, Access::kReadOnly);
  EXPECT_EQ(t.Fields()[4].kind, FieldKind::kInteger);
  EXPECT_EQ(t.Fields()[5].kind, FieldKind::kNumber);
}

// A dry run's tables stay in memory: a later handle of the run reads the one made there, a table
// not made there comes from the folder, and nothing reaches the disk.
TEST_F(TableTest, DryRunKeepsItsTablesInMemory) {
  // A table made through a handle given `&dry` stays in memory. A Components built on the same
  // DryTables opens it there, while GRUPOST, not made in the run, still comes from the folder.
  MakeTextTable(folder(), u"GRUPOST", {Text(u"ABREV", 10)}, {{u"OLD"}});
  const std::string old_groups = ReadBytes(dir_.path() / "GRUPOST.DBF");
  DryTables dry;
  {
    Table made(folder(), u"ASIGNOMT.DBF", {}, &dry);
    made.Create(kAsigFields);
    made.Open(Share::kShared, Access::kReadWrite);
    made.Append();
    SetText(made, u"COD", u"MAT");
    made.Post();
    made.Close();
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "ASIGNOMT.DBF"));
  Components c(folder(), &dry);
  c.wwTableNomAsg.Open(Share::kExclusive, Access::kReadOnly);
  EXPECT_EQ(c.wwTableNomAsg.RowCount(), 1);
  EXPECT_TRUE(Locate(c.wwTableNomAsg, u"COD", {u"MAT"}));
  c.wwTableGrupos.Open(Share::kExclusive, Access::kReadOnly);
  EXPECT_EQ(AsText(c.wwTableGrupos, u"ABREV"), u"OLD");
  c.wwTableNomAsg.Close();
  c.wwTableGrupos.Close();
  // GRUPOST.DBF keeps its exact bytes and stays the folder's only entry, so the dry run wrote no
  // file of any kind.
  EXPECT_EQ(ReadBytes(dir_.path() / "GRUPOST.DBF"), old_groups);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// Components can be built on a folder that does not exist, because none of its seven handles is
// opened. Each handle's path is the folder, a separator and its file name: SOLUC.DBF for
// wwTableSoluc and DIASHORAST.DBF for wwTableTramos.
TEST(TableComponents, SevenNamedHandlesNoneOpen) {
  Components c(u"/PTEMP");
  const Table* all[] = {&c.wwTableNomAsg, &c.wwTableAulas,    &c.wwTableAlumnos, &c.wwTableGrupos,
                        &c.wwTableTramos, &c.wwTableProfesor, &c.wwTableSoluc};
  const char16_t* names[] = {u"wwTableNomAsg", u"wwTableAulas",  u"wwTableAlumnos",
                             u"wwTableGrupos", u"wwTableTramos", u"wwTableProfesor",
                             u"wwTableSoluc"};
  for (int i = 0; i < 7; ++i) {
    // Closed, so no field is found; the error names the component.
    EXPECT_ERROR_TEXT(AsText(*all[i], u"COD"), names[i] + std::u16string(u": Field 'COD' not found"));
  }
  const std::u16string folder = u"/PTEMP" + std::u16string(PathSeparator());
  EXPECT_EQ(c.wwTableSoluc.Path(), folder + u"SOLUC.DBF");
  EXPECT_EQ(c.wwTableTramos.Path(), folder + u"DIASHORAST.DBF");
}

}  // namespace
}  // namespace tpd::test
