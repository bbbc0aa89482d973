// The number conversions of the program, independent of the machine's regional settings. One
// scanner reads every number; its readers differ only in the blanks they let stand around it,
// whether a fraction and an exponent may follow the digits, and what a value too small for a
// double gives.
#pragma once

#include <optional>
#include <string_view>

namespace tpd {

struct NumberForm {
  enum class Blanks { kNone, kLeading, kAround };
  Blanks blanks = Blanks::kNone;  // blanks (U+0020) let stand before, or before and after
  bool whole = false;             // digits only: no period, no exponent
  bool tiny_is_zero = false;      // a value too small for a double reads as 0, else is refused
};

// The number in `text`: an optional sign, digits with at most one period (at least one digit), and
// an optional exponent (E or e, an optional sign, digits), with "." as the decimal separator and
// nothing else in the text but the blanks that `form` lets stand. nullopt when the text holds no
// such number, or one too large for a double.
std::optional<double> ScanNumber(std::u16string_view text, const NumberForm& form);

// The transfer files' decimal number (weekly hours): no blank anywhere; a value too small for a
// double reads as 0. Throws Error "'%s' is not a valid floating point value" with the text.
double ParseDecimal(std::u16string_view text);

// The transfer files' whole number (hours and minutes of a clock time): leading blanks, an
// optional sign, then digits and nothing else. The empty text and a value outside the 32-bit range
// are refused. Throws Error "'%s' is not a valid integer value" with the text.
int ParseWholeNumber(std::u16string_view text);

}  // namespace tpd
