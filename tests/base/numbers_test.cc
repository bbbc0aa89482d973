// The number conversions of the transfer files, with their exact error texts.
#include "base/numbers.h"

#include "tests/support/test_support.h"

namespace tpd::test {
namespace {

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
