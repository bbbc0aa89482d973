/*
 * Cuts 1-based columns out of transfer-file lines and trims blanks, working on views so that only
 * the public functions that return a string make one. FieldView is CopyView followed by trimming
 * at both ends, and IsDataRecord uses it to read a line's record name without copying.
 */
#include "transfer/Clipper.h"

#include "transfer/record_layouts.h"

namespace tpd {

namespace {

constexpr char16_t kBlank = u' ';
constexpr char16_t kHeaderType = u'0';
constexpr char16_t kTrailerType = u'9';

// The helpers below cut views and make one string at the end: they run for every field of every
// line of the transfer files.
std::u16string_view CopyView(std::u16string_view text, int start, int count) {
  // Copy("ABC", 0, 2) gives "AB": the count is kept after the start moves up to 1.
  if (start < 1) start = 1;
  // On "ABC", start 3 still gives "C" and start 4 gives the empty text.
  if (count < 0 || static_cast<std::size_t>(start) > text.size()) return {};
  // substr stops at the end, so a count past it is cut short without error.
  return text.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(count));
}

std::u16string_view RTrimView(std::u16string_view text) {
  while (!text.empty() && text.back() == kBlank) text.remove_suffix(1);
  return text;
}

std::u16string_view LTrimView(std::u16string_view text) {
  while (!text.empty() && text.front() == kBlank) text.remove_prefix(1);
  return text;
}

}  // namespace

std::u16string Copy(std::u16string_view text, int start, int count) {
  return std::u16string(CopyView(text, start, count));
}

std::u16string Field(std::u16string_view line, int start, int count) {
  return std::u16string(FieldView(line, start, count));
}

std::u16string_view FieldView(std::u16string_view line, int start, int count) {
  return LTrimView(RTrimView(CopyView(line, start, count)));
}

std::u16string AllTrim(std::u16string_view text) { return std::u16string(AllTrimView(text)); }

std::u16string_view AllTrimView(std::u16string_view text) { return LTrimView(RTrimView(text)); }

std::u16string Iniciales(std::u16string_view text, std::u16string_view /*separator*/) {
  std::u16string out;
  // Stopping one before the end makes sure a character follows each blank: "Aula de Musica" gives
  // "dM".
  for (std::size_t p = 0; p + 1 < text.size(); ++p) {
    if (text[p] == kBlank) out += text[p + 1];
  }
  return out;
}

bool IsDataRecord(std::u16string_view line, std::u16string_view record_name) {
  // An empty line passes this test; its record name is then empty too, so only an empty
  // record_name marks it as no data record.
  if (!line.empty() && (line[0] == kHeaderType || line[0] == kTrailerType)) return false;
  // The line's record name against `record_name`, without making the name.
  const std::u16string_view name = FieldView(line, kRecordNameColumn, kRecordNameWidth);
  if (name.size() != record_name.size()) return true;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    // Only the line's name is upper-cased, so a record_name holding lower-case letters never
    // matches and every such line counts as data.
    if (c != record_name[i]) return true;
  }
  return false;
}

}  // namespace tpd
