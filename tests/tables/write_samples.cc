// Writes every kind of table this store makes into the folder given, then prints, as JSON, the
// values that the store itself reads back from them; interop_check.py compares those with what
// independent dBase readers see in the same files.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tables/table.h"
#include "base/error.h"
#include "base/text.h"
#include "tests/support/table_by_name.h"

namespace tpd {
namespace {

using test::AsText;
using test::SetLogical;
using test::SetNumber;
using test::SetText;

// Each field left empty here is never set on that row, so the fifth row stays entirely blank and
// Print shows its logical and numbers as null.
struct SampleRow {
  std::optional<std::u16string> cod, nombre;
  std::optional<bool> estarea;
  std::optional<double> dni, horas;
};

// SAMPLE and EMPTY are both created from these fields, so the two files share one layout: COD is
// 10 characters wide and NOMBRE 80.
const std::vector<FieldDef> kFields = {{u"COD", FieldKind::kText, 10},
                                       {u"NOMBRE", FieldKind::kText, 80},
                                       {u"ESTAREA", FieldKind::kLogical},
                                       {u"DNI", FieldKind::kInteger},
                                       {u"HORAS", FieldKind::kNumber}};

// The rows cover edge values: blanks at both ends of a name, a 90-character name wider than
// NOMBRE's 80, non-ASCII text in COD, DNI at both 32-bit integer limits, and a fifteen-digit
// HORAS.
std::vector<SampleRow> Rows() {
  return {
      {u"MAT", u"Matemáticas", true, 12345678, 2.5},
      {u"LENB", u"  Lengua y Literatura  ", false, -2147483648.0, 16.5},
      {u"FÍS", std::u16string(90, u'x'), std::nullopt, 2147483647, 1.3333},
      {u"ÑÁÉÍÓÚüç€", u"", true, 0, -7.25},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {u"END", u"ünïcödé ł", false, -1, 123456789012345.0},
  };
}

// Escapes the UTF-8 bytes, so multibyte characters pass through unchanged; only a quote or a
// backslash gets a backslash in front.
std::string Json(std::u16string_view text) {
  std::string out = "\"";
  for (char c : ToUtf8(text)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Each row is an Append, the set fields, then a Post, and Close ends the write. EMPTY is created,
// opened and closed with no rows, so it holds only a header.
void Write(const std::u16string& folder) {
  Table t(folder, u"SAMPLE.DBF");
  t.Create(kFields);
  t.Open(Share::kShared, Access::kReadWrite);
  for (const SampleRow& r : Rows()) {
    t.Append();
    if (r.cod) SetText(t, u"COD", *r.cod);
    if (r.nombre) SetText(t, u"NOMBRE", *r.nombre);
    if (r.estarea) SetLogical(t, u"ESTAREA", *r.estarea);
    if (r.dni) SetNumber(t, u"DNI", *r.dni);
    if (r.horas) SetNumber(t, u"HORAS", *r.horas);
    t.Post();
  }
  t.Close();

  Table empty(folder, u"EMPTY.DBF");
  empty.Create(kFields);
  empty.Open(Share::kShared, Access::kReadWrite);
  empty.Close();
}

// Empty number and logical fields print as null, as the readers give None.
void Print(const std::u16string& folder) {
  Table t(folder, u"SAMPLE");
  t.Open(Share::kShared, Access::kReadOnly);
  std::string rows;
  for (t.First(); !t.Eof(); t.Next()) {
    // The logical is read as text: empty prints null, "True" prints true, and any other text
    // prints false.
    const std::u16string flag = AsText(t, u"ESTAREA");
    std::string row = "{\"COD\": " + Json(AsText(t, u"COD")) +
                      ", \"NOMBRE\": " + Json(AsText(t, u"NOMBRE")) + ", \"ESTAREA\": " +
                      (flag.empty()      ? "null"
                       : flag == u"True" ? "true"
                                         : "false");
    for (const char16_t* field : {u"DNI", u"HORAS"}) {
      const std::u16string number = AsText(t, field);
      // The store's own text for the number is printed as it stands, without being parsed again.
      row += ", \"" + ToUtf8(field) + "\": " + (number.empty() ? "null" : ToUtf8(number));
    }
    // Rows are joined by a comma and a newline, so the printed array has one row per line.
    rows += (rows.empty() ? "" : ",\n") + row + "}";
  }
  std::printf("[%s]\n", rows.c_str());
}

}  // namespace
}  // namespace tpd

int main(int argc, char** argv) {
  // The exit code is 2 for a wrong argument count, 1 for an Error from Write or Print, and 0
  // otherwise. Print runs only once Write has finished.
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_samples FOLDER\n");
    return 2;
  }
  try {
    const std::u16string folder = tpd::FromUtf8(argv[1]);
    tpd::Write(folder);
    tpd::Print(folder);
  } catch (const tpd::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
