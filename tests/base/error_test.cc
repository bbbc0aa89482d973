// The text of an error as the standard error box shows it, and the patterns of error texts.
#include "base/error.h"

#include "tests/support/test_support.h"

namespace tpd::test {
namespace {

TEST(ErrorTextTest, FullStopRule) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"I/O error 32", "I/O error 32."},
      {"File not found", "File not found."},
      {"Ends with a stop.", "Ends with a stop."},
      {"Ends with a dash-", "Ends with a dash-"},   // '-' is below '.'
      {"Ends with a slash/", "Ends with a slash/."},  // '/' is above '.'
      {"Quoted \"x\"", "Quoted \"x\""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorBoxText(U(c.text)), U(c.shown)) << c.text;
}

TEST(ErrorTextTest, SubstInsertsValuesVerbatim) {
  EXPECT_EQ(Subst(u"Cannot open file \"%s\". %s", {u"C:\\a%sb%d.txt", u"Access %s denied"}),
            u"Cannot open file \"C:\\a%sb%d.txt\". Access %s denied");
  EXPECT_EQ(Subst(u"%s and %s", {u"one"}), u"one and %s");
  EXPECT_EQ(Subst(u"100%", {u"x"}), u"100%");
  EXPECT_EQ(Error(u"Añ").what(), std::string("A\xC3\xB1"));
}

}  // namespace
}  // namespace tpd::test
