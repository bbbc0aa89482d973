// What a table handle holds, shared by its two sources: table.cc (the rows in memory, the cursor,
// the fields and Locate) and table_file.cc (creating, loading and committing the file).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/held_file.h"
#include "platform/replace_file.h"
#include "tables/dbf_layout.h"
#include "tables/dbf_values.h"
#include "tables/table.h"

namespace tpd {

enum class State { kBrowse, kInsert, kEdit };

// A table made by a dry run: what a loaded table holds.
struct DryTables::Made {
  Layout layout;
  std::string records;
  std::size_t record_total = 0;
  std::vector<std::uint32_t> live;
};

struct Table::Impl {
  // Which table: fixed for the handle's life.
  std::u16string folder;
  std::u16string base;  // the table's name without ".DBF"
  std::u16string component;
  DryTables* dry = nullptr;  // a dry run's tables, or none

  // The table in memory while open.
  bool open = false;
  bool read_only = false;
  std::uint64_t opening = 0;  // counts the openings, so that a field knows which it was found in
  Layout layout;
  std::vector<FieldDef> field_defs;  // names point into `layout`
  std::string header;   // as read from disk; empty for a table created by this handle
  std::string records;  // every record back to back, deleted ones included; appended rows last
  std::size_t record_total = 0;
  std::vector<std::uint32_t> live;  // record numbers of the rows not marked deleted, in order

  // The cursor.
  std::size_t pos = 0;  // index into `live` of the current row
  bool eof = true;
  State state = State::kBrowse;
  std::string row;        // the row being inserted or changed
  std::string blank_row;  // a new row: every field empty
  bool dirty = false;     // rows posted since Open: the table is being written

  // Locate's index: the key of each row's key fields to the first row in table order that has it.
  // Built for one list of key fields at the first Locate, kept while no row is posted.
  std::vector<std::size_t> index_fields;
  std::unordered_map<std::u16string, std::size_t> index;
  std::vector<std::size_t> key_fields;  // of the Locate under way
  std::u16string key, wanted, part;     // memory that serves again for look-up after look-up

  // The file.
  HeldFile held;
  bool created = false;  // a table created by this handle and not yet committed
  Layout created_layout;
  FileReplacement temp;

  std::u16string Path() const;
  // Texts in the engine's manner: what failed, then the table's file on a line of its own.
  [[noreturn]] void Fail(std::u16string_view pattern) const;
  [[noreturn]] void Fail(std::u16string_view pattern, std::u16string_view value) const;
  std::u16string Prefix() const;  // "<component>: " before a field error, for a component

  // table.cc
  void RequireOpen() const;
  void RequireWritable() const;
  std::size_t IndexOf(const Field& field) const;
  std::string_view CurrentRecord() const;
  std::string_view RecordOf(std::size_t live_index) const;
  std::u16string RowNumber() const;
  StoredValue Value(std::size_t field, std::string_view record) const;
  bool ReadText(std::size_t field, std::string_view record, std::u16string& text) const;
  [[noreturn]] void FailRead(std::size_t field, const StoredValue& value,
                             std::u16string_view wanted_kind) const;
  void Store(const Field& field, std::size_t index, const Encoded& encoded);
  bool KeyOf(std::size_t live_index, std::u16string& out);
  void PostRow();
  void StartWith();  // opens on `layout`, the first row current
  void Reset();

  // table_file.cc
  void LoadFromDisk(Share share, Access access);
  DryTables::Made* MadeByDryRun() const;
  FileStatus ReadExactly(std::uint64_t offset, std::string& out);
  void WriteTable(FileReplacement& out);
  void Commit(FileReplacement& out);
  void BeginReplacement(FileReplacement& out, std::u16string_view failure);
};

}  // namespace tpd
