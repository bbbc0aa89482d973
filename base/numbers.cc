#include "base/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "base/error.h"

namespace tpd {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Exponents beyond this are saturated while scanning: far past any double either way.
constexpr long kExponentLimit = 100000;

}  // namespace

std::optional<double> ScanNumber(std::u16string_view text, const NumberForm& form) {
  if (form.blanks != NumberForm::Blanks::kNone) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  }
  if (form.blanks == NumberForm::Blanks::kAround) {
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  }
  // Scan the grammar first, copying the accepted characters as ASCII for from_chars (which takes
  // no "+"), and note the decimal magnitude to tell an overflow from an underflow.
  std::string ascii;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') ascii += '-';
    ++i;
  }
  long int_digits = 0;       // significant digits before the period
  long leading_zeros = 0;    // zeros after the period before the first significant digit
  bool significant = false;  // a non-zero digit has been seen
  bool any_digit = false;
  bool period = false;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsDigit(c)) {
      any_digit = true;
      if (c != u'0') significant = true;
      if (!period && significant) ++int_digits;
      if (period && !significant) ++leading_zeros;
      ascii += static_cast<char>(c);
    } else if (c == u'.' && !period && !form.whole) {
      period = true;
      ascii += '.';
    } else {
      break;
    }
  }
  if (!any_digit) return std::nullopt;
  long exponent = 0;
  if (!form.whole && i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
    ascii += 'e';
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
      negative = text[i] == u'-';
      if (negative) ascii += '-';
      ++i;
    }
    const std::size_t digits_from = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      ascii += static_cast<char>(text[i]);
      if (exponent < kExponentLimit) exponent = exponent * 10 + (text[i] - u'0');
    }
    if (i == digits_from) return std::nullopt;
    if (negative) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  double value = 0;
  const auto [end, ec] =
      std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    if (!form.tiny_is_zero) return std::nullopt;
    // Out of range one way or the other: the position of the first significant digit decides.
    const long magnitude =
        int_digits > 0 ? int_digits - 1 + exponent : exponent - leading_zeros - 1;
    if (!significant || magnitude < 0) return ascii[0] == '-' ? -0.0 : 0.0;
    return std::nullopt;
  }
  if (ec != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

double ParseDecimal(std::u16string_view text) {
  const std::optional<double> value = ScanNumber(text, {.tiny_is_zero = true});
  if (!value) throw Error(Subst(u"'%s' is not a valid floating point value", {text}));
  return *value;
}

int ParseWholeNumber(std::u16string_view text) {
  const std::optional<double> value =
      ScanNumber(text, {.blanks = NumberForm::Blanks::kLeading, .whole = true});
  if (!value || *value < std::numeric_limits<int>::min() ||
      *value > std::numeric_limits<int>::max()) {
    throw Error(Subst(u"'%s' is not a valid integer value", {text}));
  }
  return static_cast<int>(*value);
}

}  // namespace tpd
