// Our own dBase table store: the operations that the runs use, with the behaviour they rely on.
//
// A table is the file NAME.DBF in a table folder, with an optional index file NAME.MDX beside it.
// A handle names its folder and table (with or without the .DBF ending) and, for the dialog's
// components, the component name that prefixes its field errors.
//
// Writing never leaves a half-built table: Create writes into a temporary file in the table folder;
// Close after a successful fill renames it over NAME.DBF in one step and only then deletes the old
// index file. A handle destroyed without Close (the error path) discards its temporary file and
// leaves the old table and index exactly as they were.
//
// The rows and the cursor over them are in table.cc; loading and committing the file in
// table_file.cc.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tpd {

enum class FieldKind { kText, kLogical, kInteger, kNumber };

struct FieldDef {
  std::u16string_view name;  // upper-case ASCII, at most 10 characters
  FieldKind kind;
  int width = 0;  // text only: 1 to 254 bytes
};

enum class Share { kExclusive, kShared };
enum class Access { kReadOnly, kReadWrite };

// The tables of a dry run, which writes none: a handle given these creates its table here, in
// memory, where it stays for the rest of the run once the handle closes it; opening a table reads
// the one made here if there is one, else the table folder's. Nothing is checked or held on the
// disk for a table made here.
class DryTables {
 public:
  DryTables();
  ~DryTables();
  DryTables(const DryTables&) = delete;
  DryTables& operator=(const DryTables&) = delete;

 private:
  friend class Table;
  struct Made;
  std::map<std::u16string, std::unique_ptr<Made>> made_;  // by upper-case table name
};

class Table {
 public:
  // A field of the open table, found once by its name and then used row after row.
  class Field {
   private:
    friend class Table;
    std::u16string name_;  // as the caller gave it, for the error texts
    std::size_t index_ = 0;
    bool found_ = false;
    std::uint64_t opening_ = 0;  // the opening of the handle it was found in
  };

  // `name` with or without ".DBF" (any case). `component` is empty for a step's own handle. With
  // `dry`, the handle works on the tables of a dry run.
  Table(std::u16string folder, std::u16string name, std::u16string component = {},
        DryTables* dry = nullptr);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Full path of NAME.DBF (as resolved on a case-sensitive file system).
  std::u16string Path() const;

  // Creates the table, empty, with exactly these fields (pending until Close, see above); the
  // temporary files that interrupted rebuilds of it left behind are removed first (those that a
  // live program is still writing are left alone). The handle is left closed-for-reading but
  // holds the new table; the caller opens it next. Fails here, before any row is written, when
  // the folder is missing or takes no new file, when the old table is marked read-only, or when
  // another program holds the old table for longer than about a second. The new table keeps the
  // old one's permission bits.
  void Create(std::span<const FieldDef> fields);
  // Loads the table's own field list; the first row is current. A dialog component always opens
  // for exclusive use. Opening a handle that is open already changes nothing. The rows the header
  // accounts for are read into memory at once (a header that claims more than the file holds is
  // "Corrupt table"); a writable handle writes the whole table at Close, through the same
  // replacement as a created table.
  void Open(Share share, Access access);
  // Posts nothing: no caller closes with a row unposted (a row being inserted or changed is
  // dropped). Commits a created table, and the rows of a writable one that were changed; when
  // that fails the handle is closed, the old table is left as it was, and the Error says why.
  void Close();

  // The field `name` of the open table: the field of exactly that name, else the first whose name
  // differs only in letter case. Finding it never fails: a name that the table lacks (or any
  // name while the table is closed) gives a field whose every use fails with "Field '%s' not
  // found", with the component's name and ": " before it for a dialog component. A field found
  // before the handle was opened again is found again by its name at its next use.
  Field FieldNamed(std::u16string_view name) const;

  // The moves post a row being inserted or changed first. Edit on a table without rows starts a
  // new row, as Append. Next from the last row sets the end-of-table test and keeps that row
  // current. A closed handle is at its end; other operations on it fail.
  void Append();
  void Edit();
  void Post();
  void First();
  void Next();
  bool Eof() const;

  // One value per key field, in the key's order. Exact, with case, whole value, first match in
  // table order; current row unchanged when none. On a handle whose rows have not changed since
  // Open, the first call builds an index of the key fields, so that a look-up costs the same
  // whatever the size of the table.
  bool Locate(std::span<const Field> key, std::initializer_list<std::u16string_view> values);

  // Writes to the row being inserted or changed. Text goes to the table's code page and is cut
  // to the field's width in bytes; a number that the field cannot give back exactly (more than
  // four decimals, too wide, not a 32-bit whole number for an integer) is an Error, never a
  // different value.
  void SetText(const Field& field, std::u16string_view value);
  void SetNumber(const Field& field, double value);
  void SetLogical(const Field& field, bool value);

  // Reads: a number field's text is its shortest decimal form ("2", "2.5"); a logical reads as
  // "True" / "False"; a field never written reads as the empty text and as 0. As an integer, a
  // number gives its nearest whole value (halves to even) and a text must be a whole number.
  // A value that does not convert, or a memo, is an Error naming field, row and file.
  std::u16string AsText(const Field& field) const;
  // The same into `text`, whose memory serves again for row after row.
  void AsText(const Field& field, std::u16string& text) const;
  std::int32_t AsInteger(const Field& field) const;
  double AsNumber(const Field& field) const;

  // For a table written by another program: C is text (its width), L logical, I and N or F
  // without decimals integer, other numbers number, anything else text. The names are valid while
  // the table stays open. Empty when closed.
  const std::vector<FieldDef>& Fields() const;
  long RowCount() const;  // rows not marked deleted

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The dialog's seven table components, named handles on the table folder that open their tables
// for exclusive use; none is open at the start. Their field errors read "<component>: Field '%s'
// not found".
struct Components {
  explicit Components(const std::u16string& table_folder, DryTables* dry = nullptr);
  Table wwTableNomAsg;    // ASIGNOMT
  Table wwTableAulas;     // AULAT
  Table wwTableAlumnos;   // the pupils table: never opened
  Table wwTableGrupos;    // GRUPOST
  Table wwTableTramos;    // DIASHORAST
  Table wwTableProfesor;  // PROFT
  Table wwTableSoluc;     // SOLUC
};

}  // namespace tpd
