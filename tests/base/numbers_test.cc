// The one number scanner under each form its readers use, and the transfer files' conversions with
// their exact error texts.
#include "base/numbers.h"

#include <cmath>
#include <optional>

#include "tests/support/test_support.h"

namespace tpd::test {
namespace {

using Blanks = NumberForm::Blanks;

// The forms the program reads numbers in: the transfer files' decimal (ParseDecimal), a table's
// numeric text (blanks around), and a whole number (ParseWholeNumber, a table's text read as an
// integer).
constexpr NumberForm kTransferDecimal{.tiny_is_zero = true};
constexpr NumberForm kTableDecimal{.blanks = Blanks::kAround};
constexpr NumberForm kWhole{.blanks = Blanks::kLeading, .whole = true};

TEST(ScanNumber, EachFormAcceptsWhatItsReadersAccept) {
  constexpr std::nullopt_t no = std::nullopt;
  const struct {
    const char* text;
    std::optional<double> transfer_decimal, table_decimal, whole;
  } cases[] = {
      {"12", 12, 12, 12},
      {"-3", -3, -3, -3},
      {"+5", 5, 5, 5},
      {"007", 7, 7, 7},
      {"2.5", 2.5, 2.5, no},
      {".5", 0.5, 0.5, no},
      {"5.", 5, 5, no},
      {"1E1", 10, 10, no},
      {"25e-1", 2.5, 2.5, no},
      {" 8", no, 8, 8},  // leading blanks: a table's text and a whole number
      {"8 ", no, 8, no},  // trailing blanks: a table's text only
      {"  -1.5  ", no, -1.5, no},
      {"1e-400", 0, no, no},  // too small for a double: 0 in a transfer file only
      {"-1e-400", -0.0, no, no},
      {"0e999999", 0, 0, no},  // zero whatever its exponent
      {"1e400", no, no, no},  // too large: refused by all
      {"99999999999999999999", 1e20, 1e20, 1e20},  // the whole number's range is its reader's
      {"", no, no, no},
      {" ", no, no, no},
      {".", no, no, no},
      {"+", no, no, no},
      {"1e", no, no, no},
      {"1e+", no, no, no},
      {"e5", no, no, no},
      {"2,5", no, no, no},
      {"1.2.3", no, no, no},
      {"2 5", no, no, no},
      {"\t2", no, no, no},  // a blank is U+0020 alone
      {"0x10", no, no, no},
      {"inf", no, no, no},
      {"nan", no, no, no},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::u16string text = U(c.text);
    EXPECT_EQ(ScanNumber(text, kTransferDecimal), c.transfer_decimal);
    EXPECT_EQ(ScanNumber(text, kTableDecimal), c.table_decimal);
    EXPECT_EQ(ScanNumber(text, kWhole), c.whole);
  }
  // A value too small for a double keeps its sign.
  EXPECT_TRUE(std::signbit(*ScanNumber(u"-1e-400", kTransferDecimal)));
}

TEST(ParseDecimal, AcceptsSignDigitsPeriodAndExponent) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"2.5", 2.5},   {"2", 2},         {"+3", 3},       {"-1.5", -1.5}, {".5", 0.5},
      {"5.", 5},      {"1E1", 10},      {"1e+2", 100},   {"25e-1", 2.5}, {"007", 7},
      {"1e-400", 0},  {"0.000", 0},     {"16.5", 16.5},  {"1.3333", 1.3333},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal(U(c.text)), c.value) << c.text;
}

TEST(ParseDecimal, RefusesWithTheExactText) {
  for (const char* text : {"", ".", "+", "-", "2,5", "1.2.3", "2 5", "abc", "1e", "1e+", "e5",
                           "0x10", "inf", "nan", "1e400", "1.5h", "½", "\t2"}) {
    EXPECT_ERROR_TEXT(ParseDecimal(U(text)),
                      U("'" + std::string(text) + "' is not a valid floating point value"));
  }
}

TEST(ParseWholeNumber, AcceptsLeadingBlanksAndASign) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"08", 8}, {"0", 0}, {" 8", 8}, {"  -3", -3}, {"+5", 5}, {"-0", 0},
               {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(ParseWholeNumber(U(c.text)), c.value) << c.text;
}

TEST(ParseWholeNumber, RefusesWithTheExactText) {
  for (const char* text : {"", " ", ":", "8 ", "a0", "9:", "- 1", "+", "1.0", "0x1", "\t1",
                           "2147483648", "-2147483649", "99999999999999999999"}) {
    EXPECT_ERROR_TEXT(ParseWholeNumber(U(text)),
                      U("'" + std::string(text) + "' is not a valid integer value"));
  }
}

}  // namespace
}  // namespace tpd::test
