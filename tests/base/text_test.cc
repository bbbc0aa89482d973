// UTF-8 both ways the program reads it (lenient for arguments and file names, strict for a
// transfer file marked as UTF-8), and UTF-16 of either byte order.
#include "base/text.h"

#include "tests/support/test_support.h"

namespace tpd::test {
namespace {

TEST(Utf8Test, LenientAndStrictDecoding) {
  struct Case {
    std::string bytes;
    std::u16string lenient;  // what FromUtf8 gives
    bool valid;              // whether DecodeUtf8Strict accepts it (and then gives `lenient`)
  };
  const Case cases[] = {
      {"", u"", true},
      {"abc", u"abc", true},
      {"\xC3\xB1", u"\u00F1", true},
      {"\xE2\x82\xAC", u"\u20AC", true},
      {"\xF0\x9F\x98\x80", u"\U0001F600", true},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
      // Each byte that begins no valid sequence is one U+FFFD, and decoding goes on after it.
      {"\xC3", u"\uFFFD", false},  // cut short
      {"\xE2\x82", u"\uFFFD\uFFFD", false},
      {"\x80", u"\uFFFD", false},  // a continuation byte alone
      {"\xC0\xAF", u"\uFFFD\uFFFD", false},  // overlong
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},  // a surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},  // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"\xFF", u"\uFFFD", false},
      {"\xC3\x28", u"\uFFFD(", false},  // lead byte without its continuation
      {"\xD1\xF1", u"\uFFFD\uFFFD", false},  // Windows-1252 text is not UTF-8
      {"a\xC3\xB1\xFF" "b", u"a\u00F1\uFFFDb", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(FromUtf8(c.bytes), c.lenient);
    std::u16string out;
    EXPECT_EQ(DecodeUtf8Strict(c.bytes, out), c.valid);
    if (c.valid) {
      EXPECT_EQ(out, c.lenient);
    }
  }
}

TEST(Utf8Test, ToUtf8AndBack) {
  for (const std::u16string& text : {std::u16string(u""), std::u16string(u"a\u00F1\u20AC"),
                                     std::u16string(u"\U0001F600x")}) {
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  }
  // A lone surrogate has no UTF-8: it is written as U+FFFD.
  EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800') + u"a"), "\xEF\xBF\xBD" "a");
}

TEST(Utf16Test, BothByteOrdersAndAnOddByte) {
  EXPECT_EQ(DecodeUtf16(std::string("A\0\xF1\0", 4), false), u"A\u00F1");
  EXPECT_EQ(DecodeUtf16(std::string("\0A\0\xF1", 4), true), u"A\u00F1");
  EXPECT_EQ(DecodeUtf16(std::string("A\0B", 3), false), u"A\uFFFD");
  EXPECT_EQ(DecodeUtf16("", true), u"");
}

}  // namespace
}  // namespace tpd::test
