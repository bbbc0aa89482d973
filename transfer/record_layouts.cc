/*
 * Applies a Column layout to a line through Field and FieldView, and turns a day letter into its
 * place in the week.
 */
#include "transfer/record_layouts.h"

#include <algorithm>

#include "transfer/Clipper.h"

namespace tpd {

std::u16string Cut(std::u16string_view line, const Column& column) {
  return Field(line, column.first, column.width);
}

std::u16string_view CutView(std::u16string_view line, const Column& column) {
  return FieldView(line, column.first, column.width);
}

int DayIndex(std::u16string_view letter) {
  // Empty or longer texts give -1 before any search; "X" gives 2.
  if (letter.size() != 1) return -1;
  const auto found = std::find(kDayLetters.begin(), kDayLetters.end(), letter[0]);
  return found == kDayLetters.end() ? -1 : static_cast<int>(found - kDayLetters.begin());
}

}  // namespace tpd
