/*
 * Builds the fixed-column lines of DRUV_HORARIO.TXT. PutField appends a value padded with blanks,
 * ZeroFilled pads numbers for the date and time stamp, and Frame makes the part that the header
 * and trailer share: the record type, the record name, the centre code and the stamp.
 */
#include "timetable/horario_record.h"

#include "transfer/Clipper.h"
#include "transfer/record_layouts.h"
#include "base/text.h"

namespace tpd {

void PutField(std::u16string& line, std::u16string_view value, int width) {
  line += value;
  const auto wanted = static_cast<std::size_t>(width);
  // A value already at or past its width is not cut: with width 4, "ABCDE" is appended whole and
  // every later field moves one column right.
  if (value.size() < wanted) line.append(wanted - value.size(), u' ');
}

namespace {

std::u16string ZeroFilled(int value, std::size_t width) {
  std::u16string digits = IntToText(value);
  // Width 2 turns 7 into "07"; a text longer than the width is kept whole, so a five-digit year
  // lengthens the stamp.
  if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
  return digits;
}

std::u16string Frame(char16_t type, std::u16string_view centre, const LocalDateTime& t) {
  std::u16string line(1, type);
  PutField(line, kHorarioName, kRecordNameWidth);
  PutField(line, centre, kCentreWidth);
  line += DateTimeStamp(t);
  return line;
}

}  // namespace

std::u16string DateTimeStamp(const LocalDateTime& t) {
  return ZeroFilled(t.day, 2) + ZeroFilled(t.month, 2) + ZeroFilled(t.year, 4) +
         ZeroFilled(t.hour, 2) + ZeroFilled(t.minute, 2);
}

std::u16string HeaderRecord(std::u16string_view centre, const LocalDateTime& t) {
  return Frame(u'0', centre, t);
}

std::u16string TrailerRecord(std::u16string_view centre, const LocalDateTime& t, long long count) {
  // The count is appended unpadded straight after the stamp, so it starts in column 72 and has no
  // fixed width.
  return Frame(u'9', centre, t) + IntToText(count);
}

std::u16string DayLetter(std::u16string_view dia) {
  if (dia.size() == 1 && dia[0] >= u'1' && dia[0] <= u'7') {
    // The digit is made an index: "3" gives kDayLetters[2], 'X'; "0", "8" or "12" fall through
    // unchanged.
    return std::u16string(1, kDayLetters[dia[0] - u'1']);
  }
  return std::u16string(dia);
}

std::u16string SuffixPart(std::u16string_view coddruv, std::u16string_view codididruv) {
  std::u16string suffix = AllTrim(codididruv);
  // The comparison is exact, so "RE " or "re" gets no leading blanks; suffix "EN" becomes "   EN".
  if (coddruv == u"RE") return u"   " + suffix;
  return suffix;
}

}  // namespace tpd
