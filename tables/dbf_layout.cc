/*
 * Reads and writes the header of dBase-family table files. ParseLayout maps the version byte to a
 * variant, reads counts and lengths little-endian, and picks the code page from the language
 * driver byte, or the level 7 driver name, or else the machine's ANSI page. It then walks the
 * field descriptors to the terminator and checks each field's type, length and position against
 * the record length and the file size, throwing a corrupt-table Error at the first mismatch.
 * NewLayout and BuildHeader go the other way: NewLayout checks a field list and lays out offsets
 * in the dBase III shape, and BuildHeader writes that layout as header bytes. The driver table
 * serves both directions.
 */
#include "tables/dbf_layout.h"

#include <algorithm>
#include <set>

#include "platform/codepage.h"
#include "base/error.h"
#include "base/text.h"

namespace tpd {
namespace {

// Level 7: bytes 32-63 of the header name the language driver.
constexpr std::size_t kDriverNameOffset = 32;
constexpr std::size_t kDriverNameSize = 32;
// Descriptor offsets: dBase III to 5 and FoxPro / level 7.
constexpr std::size_t kTypeOffset = 11, kLengthOffset = 16, kDecimalsOffset = 17;
constexpr std::size_t kLevel7NameSize = 32, kLevel7TypeOffset = 32, kLevel7LengthOffset = 33,
                      kLevel7DecimalsOffset = 34;
constexpr std::size_t kMaxFieldNameLength = 10;
constexpr char kNullFlagsType = '0';  // Visual FoxPro's hidden _NullFlags field

// The caller must keep at+3 inside `b`. ParseLayout calls this only after checking that the file
// holds the 32-byte fixed header. Bytes 0x10 0x02 0x00 0x00 read as 0x0210, which is 528.
std::uint32_t Le32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::size_t Le16(std::string_view b, std::size_t at) {
  return static_cast<std::size_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::size_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// The language driver byte of the header and the code page of the table's text. The first byte
// listed for a code page is the one written; the others are read. Windows code pages first, then
// the DOS ones: a table from the DOS days may still come in.
struct LanguageDriver {
  std::uint8_t driver;
  int code_page;
};
// Both lookups run in list order. CodePageOfDriver takes the first entry with the byte and
// DriverOfCodePage the first entry with the code page, which is why the byte that is written comes
// first.
constexpr LanguageDriver kLanguageDrivers[] = {
    {0x57, 1252}, {0x03, 1252}, {0x58, 1252}, {0x59, 1252},  // Windows ANSI, Western
    {0xC8, 1250}, {0xC9, 1251}, {0xCB, 1253}, {0xCA, 1254}, {0x7D, 1255}, {0x7E, 1256},
    {0xCC, 1257}, {0x7C, 874},  {0x7B, 932},  {0x7A, 936},  {0x79, 949},  {0x78, 950},
    {0x01, 437},  {0x09, 437},  {0x0B, 437},  {0x0D, 437},  {0x0F, 437},  {0x11, 437},
    {0x15, 437},  {0x18, 437},  {0x19, 437},  {0x1B, 437},  {0x02, 850},  {0x0A, 850},
    {0x0E, 850},  {0x10, 850},  {0x12, 850},  {0x14, 850},  {0x16, 850},  {0x1A, 850},
    {0x1D, 850},  {0x25, 850},  {0x37, 850},  {0x64, 852},  {0x1F, 852},  {0x22, 852},
    {0x23, 852},  {0x40, 852},  {0x87, 852},  {0x65, 866},  {0x26, 866},  {0x66, 865},
    {0x08, 865},  {0x17, 865},  {0x6A, 737},  {0x86, 737},  {0x6B, 857},  {0x88, 857},
    {0x67, 861},  {0x6C, 863},  {0x1C, 863},  {0x24, 860},  {0x13, 932},  {0x4D, 936},
    {0x4E, 949},  {0x4F, 950},  {0x50, 874},
};
// Written where the table's code page has no byte of its own (UTF-8 among them): readers then
// take the text in their own machine's code page, as this store does.
constexpr std::uint8_t kNoDriver = 0x00;

unsigned Byte(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

std::u16string HexByte(unsigned value) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  // Always four characters; 245 gives "0xF5".
  return {u'0', u'x', kDigits[(value >> 4) & 15], kDigits[value & 15]};
}

Variant VariantOf(std::uint8_t version, const std::u16string& path) {
  // The explicit cases must come before the bit tests: 0xFB has 3 in its low three bits and would
  // otherwise be taken for plain dBase.
  switch (version) {
    case 0x30:
    case 0x31:
    case 0x32:
      return Variant::kVisualFoxPro;
    case 0xF5:
    case 0xFB:
      return Variant::kFoxPro;
    default:
      break;
  }
  if ((version & 0x07) == 0x04) return Variant::kLevel7;  // 0x04, 0x8C
  if ((version & 0x07) == 0x03) return Variant::kDbase;   // 0x03, 0x83, 0x8B, 0x43, 0xCB, ...
  // A byte that matches nothing above, such as 0x05, ends here, and ThrowCorrupt does not return.
  ThrowCorrupt(Subst(u"the version byte %s is not that of a dBase table", {HexByte(version)}),
               path);
}

// The field types each variant defines, and the fixed lengths of the binary ones.
std::u16string_view TypesOf(Variant variant) {
  switch (variant) {
    case Variant::kDbase:
      return u"CNFLDMBGP";
    case Variant::kFoxPro:
      return u"CNFLDMGP";
    case Variant::kVisualFoxPro:
      return u"CNFLDIBYTMGP0";
    case Variant::kLevel7:
      return u"CNFLDI+O@MBG";
  }
  return u"";
}

// 0 when the type has no fixed length.
std::size_t FixedLength(char type, Variant variant) {
  switch (type) {
    case 'L':
      return 1;
    case 'D':
      return 8;
    case 'I':
    case '+':
      return 4;
    case 'O':
    case '@':
    case 'Y':
    case 'T':
      return 8;
    case 'B':
      // 'B', 'M', 'G' and 'P' take 10 bytes, except in Visual FoxPro, where 'B' takes 8 and the
      // other three take 4.
      return variant == Variant::kVisualFoxPro ? 8 : 10;
    case 'M':
    case 'G':
    case 'P':
      return variant == Variant::kVisualFoxPro ? 4 : 10;
    default:
      return 0;
  }
}

// A name stored NUL-padded (and sometimes blank-padded) in `size` bytes.
std::u16string FieldName(std::string_view bytes, int code_page) {
  // Stops at the first NUL, or at the end of the slot when there is none, then drops trailing
  // blanks before decoding in the table's code page.
  std::size_t end = bytes.find('\0');
  if (end == std::string_view::npos) end = bytes.size();
  while (end > 0 && bytes[end - 1] == ' ') --end;
  return DecodeCodePage(code_page, bytes.substr(0, end));
}

int CodePageOfDriverName(std::string_view name) {
  std::size_t end = name.find('\0');
  name = name.substr(0, end == std::string_view::npos ? name.size() : end);
  // Only the leading bytes count. A name starting with DBWIN gives 1252, and DB followed by 437,
  // 850, 852, 865 or 866 gives that page, so "DB865..." gives 865. Anything else gives 0 and
  // leaves the choice to the fallback in ParseLayout.
  if (name.substr(0, 5) == "DBWIN") return 1252;
  if (name.size() >= 5 && name.substr(0, 2) == "DB") {
    const std::string_view digits = name.substr(2, 3);
    for (int cp : {437, 850, 852, 865, 866}) {
      if (digits == std::to_string(cp)) return cp;
    }
  }
  return 0;
}

bool ValidFieldName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxFieldNameLength) return false;
  // Only upper-case ASCII letters, digits and '_' are allowed, starting with a letter. This is
  // what lets BuildHeader encode names through 1252 byte for byte.
  if (name[0] < u'A' || name[0] > u'Z') return false;
  return std::all_of(name.begin(), name.end(), [](char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
  });
}

[[noreturn]] void ThrowBadField(std::u16string_view what, const std::u16string& path) {
  throw Error(Subst(u"Cannot create the table: %s.\nTable: %s", {what, path}));
}

}  // namespace

void ThrowCorrupt(std::u16string_view what, const std::u16string& path) {
  throw Error(Subst(u"Corrupt table: %s.\nTable: %s", {what, path}));
}

int CodePageOfDriver(std::uint8_t driver) {
  for (const LanguageDriver& d : kLanguageDrivers) {
    if (d.driver == driver) return d.code_page;
  }
  return 0;
}

std::uint8_t DriverOfCodePage(int code_page) {
  for (const LanguageDriver& d : kLanguageDrivers) {
    if (d.code_page == code_page) return d.driver;
  }
  return kNoDriver;
}

FieldKind KindOf(const FieldLayout& field) {
  switch (field.type) {
    case 'C':
      return FieldKind::kText;
    case 'L':
      return FieldKind::kLogical;
    case 'I':
    case '+':
      return FieldKind::kInteger;
    case 'N':
    case 'F':
      // 'N' and 'F' count as integers only when they have no decimals. 'D', 'M' and any other
      // unlisted type are offered as text.
      return field.decimals == 0 ? FieldKind::kInteger : FieldKind::kNumber;
    case 'B':
    case 'O':
    case 'Y':
      return FieldKind::kNumber;
    default:
      return FieldKind::kText;
  }
}

Layout ParseLayout(std::string_view file, std::uint64_t file_size, const std::u16string& path) {
  if (file.size() < kFixedHeaderSize) ThrowCorrupt(u"the file is shorter than its header", path);
  Layout layout;
  layout.version = static_cast<std::uint8_t>(file[0]);
  layout.variant = VariantOf(layout.version, path);
  layout.record_count = Le32(file, kRecordCountOffset);
  layout.header_length = Le16(file, kHeaderLengthOffset);
  layout.record_length = Le16(file, kRecordLengthOffset);

  const bool level7 = layout.variant == Variant::kLevel7;
  const std::size_t first = level7 ? kLevel7HeaderSize : kFixedHeaderSize;
  const std::size_t step = level7 ? kLevel7DescriptorSize : kDescriptorSize;
  // The level 7 header is longer, and the declared header length must lie within the bytes given.
  // Every read of file[pos] in the descriptor scan below depends on this.
  if (file.size() < first || file.size() < layout.header_length) {
    ThrowCorrupt(u"the file is shorter than its header", path);
  }

  // A table without a known language driver was most likely written on this machine, or by a
  // program that wrote the machine's code page: a table of ours written where the code page has
  // no driver byte reads back exactly that way.
  layout.code_page = CodePageOfDriver(static_cast<std::uint8_t>(file[kLanguageDriverOffset]));
  // Only a level 7 table whose driver byte is 0 turns to the driver name. Any other unknown byte,
  // and a name that gives 0, fall to the machine's ANSI code page.
  if (level7 && file[kLanguageDriverOffset] == 0) {
    layout.code_page = CodePageOfDriverName(file.substr(kDriverNameOffset, kDriverNameSize));
  }
  if (layout.code_page == 0) layout.code_page = AnsiCodePage();

  // Descriptors run from `first` to the terminator, which must lie inside the header length.
  std::size_t pos = first;
  // Moves one descriptor at a time and looks for the terminator only at descriptor boundaries. It
  // stops when the next descriptor would cross the header length.
  while (pos < layout.header_length && file[pos] != kHeaderTerminator) {
    if (pos + step > layout.header_length) break;
    pos += step;
  }
  // The left test comes first so that file[pos] is read only while pos is inside the header.
  if (pos >= layout.header_length || file[pos] != kHeaderTerminator) {
    // Tell a header length that stops short of the descriptors from a list without its end.
    for (std::size_t p = pos; p < file.size(); p += step) {
      if (file[p] == kHeaderTerminator) {
        ThrowCorrupt(u"the header length does not match its field descriptors", path);
      }
    }
    ThrowCorrupt(u"the field descriptors have no terminator", path);
  }
  const std::size_t descriptors_end = pos;

  const std::u16string_view types = TypesOf(layout.variant);
  std::size_t offset = 1;  // after the delete flag
  for (pos = first; pos < descriptors_end; pos += step) {
    const std::string_view d = file.substr(pos, step);
    FieldLayout field;
    field.name =
        FieldName(d.substr(0, level7 ? kLevel7NameSize : kFieldNameSize), layout.code_page);
    field.type = d[level7 ? kLevel7TypeOffset : kTypeOffset];
    field.length = Byte(d, level7 ? kLevel7LengthOffset : kLengthOffset);
    field.decimals = static_cast<int>(Byte(d, level7 ? kLevel7DecimalsOffset : kDecimalsOffset));
    if (field.type == 'C' && !level7) {
      // FoxPro and Clipper keep text widths above 255 in the decimals byte.
      field.length += static_cast<std::size_t>(field.decimals) << 8;
      field.decimals = 0;
    }
    const std::u16string shown = field.name.empty() ? u"(no name)" : field.name;
    if (field.type == '\0' ||
        types.find(static_cast<char16_t>(field.type)) == std::u16string_view::npos) {
      ThrowCorrupt(Subst(u"field '%s' has the unknown type %s",
                         {shown, HexByte(Byte(d, level7 ? kLevel7TypeOffset : kTypeOffset))}),
                   path);
    }
    const std::size_t fixed = FixedLength(field.type, layout.variant);
    // Binary types must have their exact fixed length, and no field may have length 0. A Visual
    // FoxPro memo of length 10 is rejected, while 'C' and 'N' accept any nonzero length.
    if ((fixed != 0 && field.length != fixed) || field.length == 0) {
      ThrowCorrupt(Subst(u"field '%s' has the invalid length %s",
                         {shown, IntToText(static_cast<long long>(field.length))}),
                   path);
    }
    field.offset = offset;
    offset += field.length;
    // Offsets start at 1, after the delete flag. A field that ends past record_length is caught
    // here; fields that end short of it are caught after the loop.
    if (offset > layout.record_length) {
      ThrowCorrupt(Subst(u"field '%s' runs past the end of the record", {shown}), path);
    }
    // The hidden null-flags field still takes up its bytes, so offset moves past it, but callers
    // never see the field.
    if (field.type != kNullFlagsType) layout.fields.push_back(std::move(field));
  }
  if (offset != layout.record_length) {
    ThrowCorrupt(u"the record length does not match its fields", path);
  }

  // Computed in 64 bits so that a large count times the record length cannot wrap. A header of 129
  // bytes and 10 records of 23 bytes need 359 bytes.
  const std::uint64_t needed =
      static_cast<std::uint64_t>(layout.header_length) +
      static_cast<std::uint64_t>(layout.record_count) * layout.record_length;
  if (needed > file_size) ThrowCorrupt(u"the record count exceeds the file size", path);
  return layout;
}

Layout NewLayout(const std::vector<FieldDef>& fields, int code_page, const std::u16string& path) {
  if (fields.empty()) ThrowBadField(u"it has no fields", path);
  Layout layout;
  layout.code_page = code_page;
  std::set<std::u16string> seen;
  std::size_t offset = 1;
  for (const FieldDef& def : fields) {
    if (!ValidFieldName(def.name)) {
      ThrowBadField(Subst(u"the field name '%s' is not valid", {def.name}), path);
    }
    if (!seen.insert(def.name).second) {
      ThrowBadField(Subst(u"the field '%s' is listed twice", {def.name}), path);
    }
    FieldLayout field;
    field.name = def.name;
    field.offset = offset;
    switch (def.kind) {
      case FieldKind::kText:
        // Text widths stay within 254 so that the width fits the single length byte BuildHeader
        // writes.
        if (def.width < 1 || def.width > kMaxTextWidth) {
          ThrowBadField(Subst(u"the text field '%s' has the width %s, not 1 to 254",
                              {def.name, IntToText(def.width)}),
                        path);
        }
        field.type = 'C';
        field.length = static_cast<std::size_t>(def.width);
        break;
      case FieldKind::kLogical:
        field.type = 'L';
        field.length = 1;
        break;
      case FieldKind::kInteger:
        field.type = 'N';
        field.length = kIntegerWidth;
        break;
      case FieldKind::kNumber:
        field.type = 'N';
        field.length = kNumberWidth;
        field.decimals = kNumberDecimals;
        break;
    }
    offset += field.length;
    layout.fields.push_back(std::move(field));
  }
  // A text field of width 10, an integer and a logical give 1 + 10 + 11 + 1 = 23 bytes per row,
  // the delete flag included.
  if (offset > kMaxRecordLength) ThrowBadField(u"its rows are longer than 65535 bytes", path);
  layout.record_length = offset;
  // 32 fixed bytes, 32 per descriptor and one for the terminator: three fields give 129.
  layout.header_length = kFixedHeaderSize + kDescriptorSize * fields.size() + 1;
  if (layout.header_length > kMaxRecordLength) ThrowBadField(u"it has too many fields", path);
  return layout;
}

std::string BuildHeader(const Layout& layout, std::uint32_t record_count, int year, int month,
                        int day) {
  // The header starts zero-filled, so name slots end in NULs and the index flag and every
  // descriptor byte not set below stay 0.
  std::string h(layout.header_length, '\0');
  auto put16 = [&](std::size_t at, std::size_t v) {
    h[at] = static_cast<char>(v & 0xFF);
    h[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  h[0] = static_cast<char>(kVersionWritten);
  // The year is stored as years since 1900, held within 0 to 255 so that it fits its byte.
  h[1] = static_cast<char>(std::clamp(year - 1900, 0, 255));
  h[2] = static_cast<char>(month);
  h[3] = static_cast<char>(day);
  for (int i = 0; i < 4; ++i) {
    h[kRecordCountOffset + i] = static_cast<char>((record_count >> (8 * i)) & 0xFF);
  }
  put16(kHeaderLengthOffset, layout.header_length);
  put16(kRecordLengthOffset, layout.record_length);
  // A code page with no driver byte writes kNoDriver, which ParseLayout reads back as the
  // machine's ANSI code page.
  h[kLanguageDriverOffset] = static_cast<char>(DriverOfCodePage(layout.code_page));
  std::size_t pos = kFixedHeaderSize;
  for (const FieldLayout& field : layout.fields) {
    const std::string name = EncodeCodePage(1252, field.name);  // upper-case ASCII
    std::copy(name.begin(), name.end(), h.begin() + static_cast<std::ptrdiff_t>(pos));
    h[pos + kTypeOffset] = field.type;
    h[pos + kLengthOffset] = static_cast<char>(field.length);
    h[pos + kDecimalsOffset] = static_cast<char>(field.decimals);
    pos += kDescriptorSize;
  }
  // pos is now 32 plus 32 per field, the last byte of the header_length that NewLayout computed.
  h[pos] = kHeaderTerminator;
  return h;
}

}  // namespace tpd
