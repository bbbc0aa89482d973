/*
 * Prints a table to standard output. The first line gives its name, row count and path, the second
 * lists the field names, and then each row follows with every field as text, separated by bars.
 */
#include "cli/show_table.h"

#include <vector>

#include "cli/console.h"
#include "tables/table.h"
#include "base/text.h"

namespace tpd {

void ShowTable(const std::u16string& table_folder, const std::u16string& name, int rows) {
  Table table(table_folder, name);
  table.Open(Share::kShared, Access::kReadOnly);
  WriteOut(UpperAscii(name) + u": " + IntToText(table.RowCount()) + u" filas (" + table.Path() +
           u")");
  std::u16string header;
  std::vector<Table::Field> fields;
  for (const FieldDef& f : table.Fields()) {
    if (!header.empty()) header += u" | ";
    header += f.name;
    fields.push_back(table.FieldNamed(f.name));
  }
  WriteOut(header);
  int shown = 0;
  // A negative rows shows every row. Zero shows only the two heading lines.
  for (table.First(); !table.Eof() && (rows < 0 || shown < rows); table.Next(), ++shown) {
    std::u16string line;
    for (const Table::Field& f : fields) {
      if (!line.empty()) line += u" | ";
      line += table.AsText(f);
    }
    WriteOut(line);
  }
  table.Close();
}

}  // namespace tpd
