#include "platform/codepage.h"

#include "tests/support/test_support.h"

namespace tpd {
namespace {

using test::U;

TEST(CodePageTest, AnsiIsWindows1252Here) {
  // Linux stands in with Windows-1252; Wine's ANSI code page is 1252 as well.
  EXPECT_EQ(AnsiCodePage(), 1252);
}

TEST(CodePageTest, Windows1252DecodesEveryByte) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},  // undefined: kept as C1
      {"\x80\x8A\x9F", u"\u20AC\u0160\u0178"},
      {"\xD1\xF1\xE1\xFC", U("Ññáü")},
      {std::string("A\0\x1A\x7F", 4), std::u16string(u"A\0\x1A\x7F", 4)},
      {"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeAnsi(c.bytes), c.text);
    EXPECT_EQ(EncodeAnsi(c.text), c.bytes) << "round trip";
  }
  std::string all(256, '\0');
  for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
  std::u16string decoded = DecodeAnsi(all);
  ASSERT_EQ(decoded.size(), 256u);
  EXPECT_EQ(EncodeAnsi(decoded), all) << "every byte survives a round trip";
}

TEST(CodePageTest, UnmappableBecomesQuestionMark) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {U("łódź"), "?\xF3" "d?"},   // no best fit: ł is not written as l
      {U("Ω"), "?"},
      {std::u16string(1, u'\xD800') + u"a", "?a"},  // a lone surrogate
      {u"\U0001F600|", "??|"},  // one "?" per UTF-16 unit: later columns keep their place
      {U("\xE2\x80\x9C" "x" "\xE2\x80\x9D"), "\x93x\x94"},  // curly quotes are in the page
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeAnsi(c.text), c.bytes) << test::S(c.text);
    std::string appended = "ab";
    AppendEncodedAnsi(c.text, appended);
    EXPECT_EQ(appended, "ab" + c.bytes) << test::S(c.text);
    // In a field of three bytes: cut, or padded with blanks.
    char field[3];
    EncodeCodePageInField(AnsiCodePage(), c.text, field, sizeof field);
    std::string expected = c.bytes;
    expected.resize(sizeof field, ' ');
    EXPECT_EQ(std::string(field, sizeof field), expected) << test::S(c.text);
  }
}

TEST(CodePageTest, OtherCodePages) {
  struct Case {
    int code_page;
    std::string bytes;
    const char* text;
  };
  const Case cases[] = {
      {437, "\x80\xA4\xE1", "Çñß"},
      {850, "\x80\xA4\xB5", "ÇñÁ"},
      {852, "\x88\x9D\xAA", "łŁ¬"},
      {865, "\x9B\x9D", "øØ"},
      {866, "\x80\xE0", "Ар"},
      {1250, "\xB3\x8A", "łŠ"},
      {1251, "\xC0\xFF", "Ая"},
      {1254, "\xD0\xFE", "Ğş"},
      {1253, "\xC1\xF9", "Αω"},
      {1257, "\xC0\xE8", "Ąč"},
      {1255, "\xE0", "א"},
      {1256, "\xC7", "ا"},
      {874, "\xA1", "ก"},
      {737, "\x80", "Α"},
      {857, "\xA6", "Ğ"},
      {932, "a\x82\xA0", "aあ"},
      {936, "\xC4\xE3", "你"},
      {949, "\xB0\xA1", "가"},
      {950, "\xA4\xA4", "中"},
      {65001, "\xC3\xB1\xD0\xA4", "ñФ"},
      {437, "A\x1A\x7F", "A\x1A\x7F"},  // the ASCII half is itself, controls included
      {9999, "\x80", "€"},              // unknown: read as Windows-1252
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeCodePage(c.code_page, c.bytes), U(c.text)) << c.code_page;
    EXPECT_EQ(EncodeCodePage(c.code_page, U(c.text)), c.bytes) << c.code_page;
  }
  EXPECT_EQ(EncodeCodePage(866, U("Añ")), "A?");
  EXPECT_EQ(EncodeCodePage(932, U("aΩ€")), "a\x83\xB6?");
}

// A field holds whole characters: where a character takes several bytes, the cut goes back to the
// end of the last one that fits, and blanks fill the rest.
TEST(CodePageTest, FieldsHoldWholeCharacters) {
  struct Case {
    int code_page;
    const char* text;
    std::size_t width;
    std::string field;
  };
  const Case cases[] = {
      {1252, "añoÑ", 3, "a\xF1o"},
      {1252, "ab", 4, "ab  "},
      {65001, "añΩ", 3, "a\xC3\xB1"},
      {65001, "añΩ", 4, "a\xC3\xB1 "},
      {65001, "añΩ", 2, "a "},
      {65001, "Ф", 1, " "},
      {65001, "a😀b", 5, "a\xF0\x9F\x98\x80"},
      {65001, "a😀b", 4, "a   "},
      {932, "aあい", 2, "a "},
      {932, "aあい", 3, "a\x82\xA0"},
      {936, "你好", 3, "\xC4\xE3 "},
  };
  for (const Case& c : cases) {
    std::string field(c.width, '#');
    EncodeCodePageInField(c.code_page, U(c.text), field.data(), c.width);
    EXPECT_EQ(field, c.field) << c.code_page << " " << c.text << " " << c.width;
  }
}

}  // namespace
}  // namespace tpd
