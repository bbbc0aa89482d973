// A table's file: creating a table, loading one whole into memory, and committing the rows back
// through one replacement of the file.
#include <algorithm>
#include <cstdint>

#include "base/clock.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/text.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "tables/table_impl.h"

namespace tpd {
namespace {

// The header is read from the file's first bytes: its length is a 16-bit number, so this holds
// any header whole.
constexpr std::size_t kLargestHeader = 0xFFFF;

// The system's text for a failure, without a closing full stop (our texts add their own).
std::u16string Cause(int code) {
  std::u16string text = SystemErrorText(code);
  while (!text.empty() && (text.back() == u'.' || text.back() == u' ')) text.pop_back();
  return text;
}

[[noreturn]] void FailFolder(const std::u16string& folder) {
  throw Error(Subst(u"Folder does not exist.\nFolder: %s", {folder}));
}

}  // namespace

DryTables::DryTables() = default;
DryTables::~DryTables() = default;

DryTables::Made* Table::Impl::MadeByDryRun() const {
  if (dry == nullptr) return nullptr;
  const auto it = dry->made_.find(UpperAscii(base));
  return it == dry->made_.end() ? nullptr : it->second.get();
}

// Reads the header from the file's first bytes and then exactly the records it accounts for, so
// that a header claiming more rows than the file holds is refused before any memory is taken for
// them.
void Table::Impl::LoadFromDisk(Share share, Access access) {
  if (!FolderExists(folder)) FailFolder(folder);
  const std::u16string path = Path();
  if (!FileExists(path)) Fail(u"Table does not exist.\nTable: %s");
  FileStatus status = held.Open(path, share == Share::kExclusive, access == Access::kReadWrite);
  if (status.in_use) Fail(u"Table is in use by another program.\nTable: %s");
  if (!status.ok()) Fail(u"Cannot open the table: %s.\nTable: %s", Cause(status.code));
  try {
    std::uint64_t size = 0;
    status = held.Size(size);
    if (status.ok()) {
      header.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, kLargestHeader)));
      status = ReadExactly(0, header);
    }
    if (!status.ok()) Fail(u"Cannot read the table: %s.\nTable: %s", Cause(status.code));
    layout = ParseLayout(header, size, path);
    header.resize(layout.header_length);
    record_total = layout.record_count;
    records.resize(record_total * layout.record_length);
    status = ReadExactly(layout.header_length, records);
    if (!status.ok()) Fail(u"Cannot read the table: %s.\nTable: %s", Cause(status.code));
    live.reserve(record_total);
    for (std::size_t i = 0; i < record_total; ++i) {
      const char flag = records[i * layout.record_length];
      if (flag == kLiveFlag) {
        live.push_back(static_cast<std::uint32_t>(i));
      } else if (flag != kDeletedFlag) {
        ThrowCorrupt(Subst(u"row %s has an invalid deletion mark",
                           {IntToText(static_cast<long long>(i) + 1)}),
                     path);
      }
    }
  } catch (...) {
    held.Close();
    Reset();
    try {
      throw;
    } catch (const std::bad_alloc&) {
      Fail(u"Cannot read the table: not enough memory.\nTable: %s");
    }
  }
}

// `out.size()` bytes of the file from `offset` into `out`. The size was checked against the
// file's, so fewer bytes mean the file was cut short under us.
FileStatus Table::Impl::ReadExactly(std::uint64_t offset, std::string& out) {
  std::size_t got = 0;
  const FileStatus status = held.ReadAt(offset, out.data(), out.size(), got);
  if (status.ok() && got < out.size()) {
    ThrowCorrupt(u"the record count exceeds the file size", Path());
  }
  return status;
}

// The whole new file: header with the row count and today's date, records, end-of-file mark.
void Table::Impl::WriteTable(FileReplacement& out) {
  const LocalDateTime today = LocalNow();
  const int year = today.year, month = today.month, day = today.day;
  std::string head;
  if (header.empty()) {
    head = BuildHeader(layout, static_cast<std::uint32_t>(record_total), year, month, day);
  } else {
    head = header;
    head[1] = static_cast<char>(year - 1900);
    head[2] = static_cast<char>(month);
    head[3] = static_cast<char>(day);
    for (int i = 0; i < 4; ++i) {
      head[kRecordCountOffset + i] = static_cast<char>((record_total >> (8 * i)) & 0xFF);
    }
    // The dBase index file goes with the commit; FoxPro keeps other flags in that byte.
    if (layout.variant == Variant::kDbase || layout.variant == Variant::kLevel7) {
      head[kIndexFlagOffset] = 0;
    }
  }
  FileStatus status = out.Write(head);
  if (status.ok()) status = out.Write(records);
  if (status.ok()) status = out.Write(std::string_view(&kEndOfFile, 1));
  if (!status.ok()) Fail(u"Cannot write the table: %s.\nTable: %s", Cause(status.code));
}

// Puts the file written to `out` in the table's place, then removes the table's index file.
void Table::Impl::Commit(FileReplacement& out) {
  held.Close();  // this handle's own hold must not keep the old table in place
  const FileStatus status = out.Commit();
  if (status.in_use) Fail(u"Table is in use by another program.\nTable: %s");
  if (!status.ok()) {
    Fail(status.at_rename ? u"Cannot replace the table: %s.\nTable: %s"
                          : u"Cannot write the table: %s.\nTable: %s",
         Cause(status.code));
  }
  const std::u16string index_path = ResolvePath(JoinPath(folder, base + u".MDX"));
  if (FileExists(index_path)) RemoveFile(index_path);  // a failure leaves a stale index only
}

// Starts the replacement of the table's file; `failure` names the step that needs it.
void Table::Impl::BeginReplacement(FileReplacement& out, std::u16string_view failure) {
  const FileStatus status = out.Begin(Path());
  if (!status.ok()) Fail(failure, Cause(status.code));
}

void Table::Create(std::span<const FieldDef> fields) {
  Impl& t = *impl_;
  if (t.open) t.Fail(u"Cannot create the table while this handle has it open.\nTable: %s");
  t.temp.Abandon();
  t.created = false;
  if (t.dry) {
    t.created_layout = NewLayout(fields, AnsiCodePage(), t.Path());
    t.created = true;
    return;
  }
  if (!FolderExists(t.folder)) FailFolder(t.folder);
  const std::u16string path = t.Path();
  Layout layout = NewLayout(fields, AnsiCodePage(), path);
  // Swept here, not only when the replacement begins, so that a table another program holds
  // still loses what interrupted rebuilds of it left behind.
  RemoveLeftovers(path);
  // Another program holding the old table is told here, before any row is made, as well as at
  // the commit; a brief hold is waited out at both.
  if (WaitUntilFree(path).in_use) t.Fail(u"Table is in use by another program.\nTable: %s");
  t.BeginReplacement(t.temp, u"Cannot create the table: %s.\nTable: %s");
  t.created_layout = std::move(layout);
  t.created = true;
}

void Table::Open(Share share, Access access) {
  Impl& t = *impl_;
  if (t.open) return;  // already open: as it is
  if (!t.component.empty()) share = Share::kExclusive;
  if (t.created) {
    t.Reset();
    t.layout = t.created_layout;
  } else if (const DryTables::Made* made = t.MadeByDryRun()) {
    t.layout = made->layout;
    t.records = made->records;
    t.record_total = made->record_total;
    t.live = made->live;
  } else {
    t.LoadFromDisk(share, access);
  }
  t.StartWith();
  t.read_only = access == Access::kReadOnly;
}

void Table::Close() {
  Impl& t = *impl_;
  if (!t.open && !t.created) return;
  t.state = State::kBrowse;  // a row not posted is dropped
  try {
    if (t.created && !t.open) {
      t.layout = t.created_layout;
      t.StartWith();
    }
    if (t.dry) {
      // Made by the dry run: kept for the rest of it, in memory. Nothing else is written.
      if (t.created) {
        t.dry->made_[UpperAscii(t.base)].reset(new DryTables::Made{
            std::move(t.layout), std::move(t.records), t.record_total, std::move(t.live)});
      }
    } else if (t.created) {
      t.WriteTable(t.temp);
      t.Commit(t.temp);
    } else if (t.dirty) {
      FileReplacement out;
      t.BeginReplacement(out, u"Cannot write the table: %s.\nTable: %s");
      t.WriteTable(out);
      t.Commit(out);
    }
  } catch (...) {
    t.temp.Abandon();
    t.created = false;
    t.held.Close();
    t.Reset();
    throw;
  }
  t.created = false;
  t.held.Close();
  t.Reset();
}

}  // namespace tpd
