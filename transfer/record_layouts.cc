#include "transfer/record_layouts.h"

#include <algorithm>

namespace tpd {

int DayIndex(std::u16string_view letter) {
  if (letter.size() != 1) return -1;
  const auto found = std::find(kDayLetters.begin(), kDayLetters.end(), letter[0]);
  return found == kDayLetters.end() ? -1 : static_cast<int>(found - kDayLetters.begin());
}

}  // namespace tpd
