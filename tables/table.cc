// The rows of an open table in memory: the cursor over them, the fields found by name once,
// reading and writing field values, and Locate.
#include "tables/table.h"

#include <cstring>
#include <limits>
#include <optional>

#include "base/error.h"
#include "base/paths.h"
#include "base/text.h"
#include "platform/file_system.h"
#include "tables/dbf_values.h"
#include "tables/table_impl.h"

namespace tpd {
namespace {

constexpr std::u16string_view kTableEnding = u".DBF";

// The table's name without a ".DBF" ending in any letter case.
std::u16string StripTableEnding(std::u16string_view name) {
  if (name.size() > kTableEnding.size() &&
      UpperAscii(name.substr(name.size() - kTableEnding.size())) == kTableEnding) {
    name.remove_suffix(kTableEnding.size());
  }
  return std::u16string(name);
}

// The index of the field `name` in `fields`: the exact name first, then one that differs only in
// letter case.
std::optional<std::size_t> FindField(const std::vector<FieldLayout>& fields,
                                     std::u16string_view name) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name == name) return i;
  }
  const std::u16string upper = UpperAscii(name);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (UpperAscii(fields[i].name) == upper) return i;
  }
  return std::nullopt;
}

}  // namespace

std::u16string Table::Impl::Path() const {
  return ResolvePath(JoinPath(folder, base + u".DBF"));
}

void Table::Impl::Fail(std::u16string_view pattern) const {
  throw Error(Subst(pattern, {Path()}));
}

void Table::Impl::Fail(std::u16string_view pattern, std::u16string_view value) const {
  throw Error(Subst(pattern, {value, Path()}));
}

std::u16string Table::Impl::Prefix() const {
  return component.empty() ? u"" : component + u": ";
}

void Table::Impl::RequireOpen() const {
  if (!open) Fail(u"The table is not open.\nTable: %s");
}

void Table::Impl::RequireWritable() const {
  RequireOpen();
  if (read_only) Fail(u"The table is open for reading only.\nTable: %s");
}

std::size_t Table::Impl::IndexOf(const Field& field) const {
  if (open) {
    if (field.opening_ == opening) {
      if (field.found_) return field.index_;
    } else if (std::optional<std::size_t> i = FindField(layout.fields, field.name_)) {
      return *i;
    }
  }
  throw Error(Prefix() + Subst(u"Field '%s' not found", {field.name_}));
}

// The bytes of the current row (the one being inserted or changed, if any); empty when the table
// has no row.
std::string_view Table::Impl::CurrentRecord() const {
  if (state != State::kBrowse) return row;
  if (live.empty()) return {};
  return RecordOf(pos);
}

std::string_view Table::Impl::RecordOf(std::size_t live_index) const {
  return std::string_view(records).substr(live[live_index] * layout.record_length,
                                          layout.record_length);
}

// The 1-based number of the current row in the file, for error texts.
std::u16string Table::Impl::RowNumber() const {
  if (state == State::kInsert) return IntToText(static_cast<long long>(record_total) + 1);
  if (live.empty()) return u"0";
  return IntToText(static_cast<long long>(live[pos]) + 1);
}

StoredValue Table::Impl::Value(std::size_t field, std::string_view record) const {
  const FieldLayout& f = layout.fields[field];
  if (record.empty()) return {};
  return DecodeField(f, record.substr(f.offset, f.length), layout.variant, layout.code_page);
}

// A field as text, the way a read gives it, into `text`; false for a value that does not read.
// Text, the field read most, is decoded straight from the row.
bool Table::Impl::ReadText(std::size_t field, std::string_view record,
                           std::u16string& text) const {
  const FieldLayout& f = layout.fields[field];
  text.clear();
  if (f.type == 'C' && !record.empty()) {
    AppendCharacterText(record.substr(f.offset, f.length), layout.code_page, text);
    return true;
  }
  std::optional<std::u16string> read = ValueAsText(Value(field, record));
  if (!read) return false;
  text = std::move(*read);
  return true;
}

void Table::Impl::FailRead(std::size_t field, const StoredValue& value,
                           std::u16string_view wanted_kind) const {
  std::u16string why;
  if (value.kind == StoredValue::Kind::kMemo) {
    why = u"it refers to a memo, which this program does not read";
  } else if (value.kind == StoredValue::Kind::kInvalid) {
    why = u"the stored value is not valid for its type";
  } else {
    std::u16string shown = ValueAsText(value).value_or(u"");
    why = Subst(u"'%s' is not %s", {shown, wanted_kind});
  }
  throw Error(Prefix() + Subst(u"Cannot read field '%s' of row %s: %s.\nTable: %s",
                               {layout.fields[field].name, RowNumber(), why, Path()}));
}

// Writes `encoded` into field `index` of the row being inserted or changed.
void Table::Impl::Store(const Field& field, std::size_t index, const Encoded& encoded) {
  if (state == State::kBrowse) {
    throw Error(Prefix() + Subst(u"Cannot write field '%s': the row is not being inserted or "
                                 u"changed.\nTable: %s",
                                 {field.name_, Path()}));
  }
  if (!encoded.failure.empty()) {
    throw Error(Prefix() + Subst(u"Cannot write field '%s': %s.\nTable: %s",
                                 {field.name_, encoded.failure, Path()}));
  }
  const FieldLayout& f = layout.fields[index];
  row.replace(f.offset, f.length, encoded.bytes);
}

void Table::Impl::PostRow() {
  if (state == State::kInsert) {
    if (record_total >= std::numeric_limits<std::uint32_t>::max()) {
      Fail(u"The table cannot hold more rows.\nTable: %s");
    }
    try {
      records += row;
      live.push_back(static_cast<std::uint32_t>(record_total));
    } catch (const std::bad_alloc&) {
      records.resize(record_total * layout.record_length);
      Fail(u"Cannot add the row: not enough memory.\nTable: %s");
    }
    ++record_total;
    pos = live.size() - 1;
  } else if (state == State::kEdit) {
    records.replace(live[pos] * layout.record_length, layout.record_length, row);
  } else {
    return;
  }
  state = State::kBrowse;
  eof = false;
  dirty = true;
  index.clear();
  index_fields.clear();
}

void Table::Impl::StartWith() {
  field_defs.clear();
  for (const FieldLayout& f : layout.fields) {
    FieldDef def{f.name, KindOf(f), 0};
    if (def.kind == FieldKind::kText) def.width = static_cast<int>(f.length);
    field_defs.push_back(def);
  }
  blank_row.assign(layout.record_length, '\0');  // hidden fields (_NullFlags) stay zero
  blank_row[0] = kLiveFlag;
  for (const FieldLayout& f : layout.fields) {
    blank_row.replace(f.offset, f.length, EmptyField(f, layout.variant));
  }
  open = true;
  ++opening;
  pos = 0;
  eof = live.empty();
  state = State::kBrowse;
  dirty = false;
}

// Back to closed, memory given back.
void Table::Impl::Reset() {
  open = false;
  read_only = false;
  state = State::kBrowse;
  dirty = false;
  header.clear();
  header.shrink_to_fit();
  records.clear();
  records.shrink_to_fit();
  record_total = 0;
  live.clear();
  live.shrink_to_fit();
  row.clear();
  field_defs.clear();
  layout = Layout();
  pos = 0;
  eof = true;
  index.clear();
  index_fields.clear();
}

Table::Table(std::u16string folder, std::u16string name, std::u16string component,
             DryTables* dry)
    : impl_(std::make_unique<Impl>()) {
  impl_->folder = std::move(folder);
  impl_->base = StripTableEnding(name);
  impl_->component = std::move(component);
  impl_->dry = dry;
}

Table::~Table() = default;  // an uncommitted temporary file goes with `temp`

std::u16string Table::Path() const { return impl_->Path(); }

Table::Field Table::FieldNamed(std::u16string_view name) const {
  const Impl& t = *impl_;
  Field field;
  field.name_ = name;
  field.opening_ = t.opening;
  if (t.open) {
    if (std::optional<std::size_t> i = FindField(t.layout.fields, name)) {
      field.index_ = *i;
      field.found_ = true;
    }
  }
  return field;
}

void Table::Append() {
  Impl& t = *impl_;
  t.RequireWritable();
  t.PostRow();
  t.row = t.blank_row;
  t.state = State::kInsert;
}

void Table::Edit() {
  Impl& t = *impl_;
  t.RequireWritable();
  if (t.state == State::kEdit) return;
  t.PostRow();
  if (t.live.empty()) {  // nothing to change: a new row instead, as the engine does
    Append();
    return;
  }
  t.row.assign(t.RecordOf(t.pos));
  t.state = State::kEdit;
}

void Table::Post() {
  impl_->RequireOpen();
  impl_->PostRow();
}

void Table::First() {
  Impl& t = *impl_;
  t.RequireOpen();
  t.PostRow();
  t.pos = 0;
  t.eof = t.live.empty();
}

void Table::Next() {
  Impl& t = *impl_;
  t.RequireOpen();
  t.PostRow();
  if (t.eof || t.pos + 1 >= t.live.size()) {
    t.eof = true;  // the last row stays current
  } else {
    ++t.pos;
  }
}

bool Table::Eof() const { return !impl_->open || impl_->eof; }

// The key of a row: the text of each key field as a read gives it, each part behind its length;
// false when one does not read, as such a row matches no value.
bool Table::Impl::KeyOf(std::size_t live_index, std::u16string& out) {
  const std::string_view record = RecordOf(live_index);
  out.clear();
  for (std::size_t field : key_fields) {
    if (!ReadText(field, record, part)) return false;
    AppendKeyPart(out, part);
  }
  return true;
}

bool Table::Locate(std::span<const Field> key, std::initializer_list<std::u16string_view> values) {
  Impl& t = *impl_;
  t.RequireOpen();
  t.PostRow();
  t.key_fields.clear();
  for (const Field& field : key) t.key_fields.push_back(t.IndexOf(field));
  if (t.key_fields.size() != values.size()) {
    t.Fail(u"Locate was given %s values for the key fields of this table.\nTable: %s",
           IntToText(static_cast<long long>(values.size())));
  }
  t.wanted.clear();
  for (std::u16string_view value : values) AppendKeyPart(t.wanted, value);

  std::optional<std::size_t> found;
  try {
    if (t.dirty) {
      // Being written: search in table order, as an index would be stale at the next Post.
      for (std::size_t i = 0; i < t.live.size() && !found; ++i) {
        if (t.KeyOf(i, t.key) && t.key == t.wanted) found = i;
      }
    } else {
      if (t.index_fields != t.key_fields) {
        t.index.clear();
        t.index.reserve(t.live.size());
        for (std::size_t i = 0; i < t.live.size(); ++i) {
          if (t.KeyOf(i, t.key)) t.index.try_emplace(t.key, i);  // the first row of a key stays
        }
        t.index_fields = t.key_fields;
      }
      if (const auto it = t.index.find(t.wanted); it != t.index.end()) found = it->second;
    }
  } catch (const std::bad_alloc&) {
    t.index.clear();
    t.index_fields.clear();
    t.Fail(u"Cannot search the table: not enough memory.\nTable: %s");
  }
  if (!found) return false;
  t.pos = *found;
  t.eof = false;
  return true;
}

void Table::SetText(const Field& field, std::u16string_view value) {
  Impl& t = *impl_;
  const std::size_t i = t.IndexOf(field);
  const FieldLayout& layout = t.layout.fields[i];
  if (layout.type == 'C' && t.state != State::kBrowse) {
    // Text, the field written most: encoded straight into the row, cut or padded, never refused.
    EncodeCharacterText(layout, value, t.layout.code_page, t.row.data() + layout.offset);
    return;
  }
  t.Store(field, i, EncodeText(layout, value, t.layout.variant, t.layout.code_page));
}

void Table::SetNumber(const Field& field, double value) {
  Impl& t = *impl_;
  const std::size_t i = t.IndexOf(field);
  t.Store(field, i, EncodeNumber(t.layout.fields[i], value, t.layout.variant));
}

void Table::SetLogical(const Field& field, bool value) {
  Impl& t = *impl_;
  const std::size_t i = t.IndexOf(field);
  t.Store(field, i, EncodeLogical(t.layout.fields[i], value));
}

std::u16string Table::AsText(const Field& field) const {
  std::u16string text;
  AsText(field, text);
  return text;
}

void Table::AsText(const Field& field, std::u16string& text) const {
  const Impl& t = *impl_;
  const std::size_t i = t.IndexOf(field);
  const std::string_view record = t.CurrentRecord();
  if (!t.ReadText(i, record, text)) t.FailRead(i, t.Value(i, record), u"text");
}

std::int32_t Table::AsInteger(const Field& field) const {
  const Impl& t = *impl_;
  const std::size_t i = t.IndexOf(field);
  const StoredValue value = t.Value(i, t.CurrentRecord());
  std::optional<std::int32_t> number = ValueAsInteger(value);
  if (!number) t.FailRead(i, value, u"a 32-bit whole number");
  return *number;
}

double Table::AsNumber(const Field& field) const {
  const Impl& t = *impl_;
  const std::size_t i = t.IndexOf(field);
  const StoredValue value = t.Value(i, t.CurrentRecord());
  std::optional<double> number = ValueAsNumber(value);
  if (!number) t.FailRead(i, value, u"a number");
  return *number;
}

const std::vector<FieldDef>& Table::Fields() const { return impl_->field_defs; }

long Table::RowCount() const { return static_cast<long>(impl_->live.size()); }

}  // namespace tpd
