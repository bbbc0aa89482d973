// Paths as text: this machine's separators and a Windows path's, joining, the folder part, and the
// drive part of a Windows path.
#include "base/paths.h"

#include "tests/support/test_support.h"

namespace tpd::test {
namespace {

#ifdef _WIN32
// One expectation covers both builds this way: on Windows a backslash separates folders as well,
// while elsewhere only the slash does.
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

TEST(PathSeparator, ThisMachinesAndAWindowsPaths) {
  EXPECT_EQ(PathSeparator(), kWindows ? u"\\" : u"/");
  EXPECT_TRUE(IsPathSeparator(u'/'));
  EXPECT_EQ(IsPathSeparator(u'\\'), kWindows);
  EXPECT_TRUE(IsWindowsPathSeparator(u'/'));
  EXPECT_TRUE(IsWindowsPathSeparator(u'\\'));
  // A colon must never count as a separator, since a drive part ends in one; NUL and a bar are
  // checked the same way.
  for (char16_t c : {u':', u'a', u' ', u'\0', u'|'}) {
    EXPECT_FALSE(IsPathSeparator(c));
    EXPECT_FALSE(IsWindowsPathSeparator(c));
  }
}

TEST(JoinPath, OneSeparatorBetween) {
  const std::u16string sep(PathSeparator());
  EXPECT_EQ(JoinPath(u"tablas", u"ASIGT.DBF"), u"tablas" + sep + u"ASIGT.DBF");
  // When the folder already ends in a separator no second one is added, and an empty folder gives
  // the name back unchanged.
  EXPECT_EQ(JoinPath(u"tablas/", u"ASIGT.DBF"), u"tablas/ASIGT.DBF");
  EXPECT_EQ(JoinPath(u"", u"ASIGT.DBF"), u"ASIGT.DBF");
}

TEST(FolderOf, UpToTheLastSeparator) {
  EXPECT_EQ(FolderOf(u"/escuela/PTEMP/ASIGT.DBF"), u"/escuela/PTEMP/");
  EXPECT_EQ(FolderOf(u"ASIGT.DBF"), u"");
  // Off Windows a backslash is an ordinary character, so the whole text is one name and its folder
  // part is empty.
  EXPECT_EQ(FolderOf(u"C:\\PTEMP\\ASIGT.DBF"), kWindows ? u"C:\\PTEMP\\" : u"");
}

// A share's length counts two separators, the server, a separator and the share: "\\srv\share" is
// 2+3+1+5 = 11, and "\\\share" is 2+0+1+5 = 8. Either separator kind counts on every machine.
TEST(DriveLength, DrivesAndShares) {
  const struct {
    const char16_t* path;
    std::size_t length;
  } cases[] = {
      {u"C:\\x", 2},
      {u"c:", 2},
      {u"z:relative", 2},
      {u"1:\\x", 0},  // a drive is a letter
      {u":\\x", 0},
      {u"\\\\srv\\share\\x", 11},
      {u"\\\\srv\\share", 11},
      {u"//srv/share/x", 11},
      {u"\\/srv/share\\x", 11},
      {u"\\\\\\share\\x", 8},  // the server's name may be empty, the share's not
      {u"\\\\srv\\\\x", 0},
      {u"\\\\srv\\", 0},
      {u"\\\\srv", 0},
      {u"\\\\", 0},
      {u"\\PTEMP", 0},
      {u"/home/escuela", 0},
      {u"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DriveLength(c.path), c.length) << S(c.path);
}

TEST(FolderNames, AfterTheDriveWithoutEmptyNames) {
  using Names = std::vector<std::u16string_view>;
  EXPECT_EQ(FolderNames(u"C:\\Escuela\\Druv"), (Names{u"Escuela", u"Druv"}));
  EXPECT_EQ(FolderNames(u"\\\\srv\\share\\Druv\\"), (Names{u"Druv"}));
  // The result does not depend on kWindows: slashes and backslashes both split names here, and the
  // empty names from "//" and the trailing separator are dropped.
  EXPECT_EQ(FolderNames(u"C:/Escuela//2026\\"), (Names{u"Escuela", u"2026"}));
  EXPECT_EQ(FolderNames(u"C:\\"), Names{});
  EXPECT_EQ(FolderNames(u"Druv"), (Names{u"Druv"}));
}

}  // namespace
}  // namespace tpd::test
