/*
 * Converts between UTF-16 in memory and UTF-8 or raw UTF-16 bytes, changes ASCII case, writes
 * whole numbers and joins key parts. Both UTF-8 readers rely on NextCodePoint, which returns a
 * sequence's length or 0 when none is valid; FromUtf8 then puts U+FFFD and moves on one byte,
 * DecodeUtf8Strict gives up, and AppendUtf16 writes each accepted code point.
 */
#include "base/text.h"

namespace tpd {

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x1F600,
    // written below as four bytes.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner is written as U+FFFD, three bytes.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // é (U+00E9) takes this branch: C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

namespace {

// A UTF-8 lead byte announces how many continuation bytes follow and the least code point such a
// sequence may carry (anything lower would be an overlong form).
struct Utf8Lead {
  unsigned char mask;
  unsigned char value;
  int continuation;
  char32_t minimum;
};

// Rows are tried in order and the first whose mask and value match the lead byte decides; 0xC3
// matches the second row, so one continuation byte follows.
constexpr Utf8Lead kUtf8Leads[] = {
    {0x80, 0x00, 0, 0},
    {0xE0, 0xC0, 1, 0x80},
    {0xF0, 0xE0, 2, 0x800},
    {0xF8, 0xF0, 3, 0x10000},
};

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char16_t kReplacement = u'\uFFFD';

// The code point of the sequence that starts at bytes[at], and its length in bytes; a length of 0
// when no valid sequence starts there.
std::size_t NextCodePoint(std::string_view bytes, std::size_t at, char32_t& c) {
  const unsigned char b = static_cast<unsigned char>(bytes[at]);
  for (const Utf8Lead& lead : kUtf8Leads) {
    if ((b & lead.mask) != lead.value) continue;
    const std::size_t length = 1 + static_cast<std::size_t>(lead.continuation);
    if (bytes.size() - at < length) return 0;  // cut off by the end of the text
    c = b & static_cast<unsigned char>(~lead.mask);
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[at + k]);
      if ((next & 0xC0) != 0x80) return 0;
      c = (c << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0, below the row's minimum 0x80, and is refused as overlong; lead bytes F5
    // to F7 give values past U+10FFFF and are refused here.
    if (c < lead.minimum || c > kLastCodePoint || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
  }
  return 0;  // a continuation byte, or a byte that no sequence begins with
}

void AppendUtf16(char32_t c, std::u16string& out) {
  if (c >= 0x10000) {
    // 0x1F600 leaves 0xF600 after the subtraction: D800 + 0x3D and DC00 + 0x200, so D83D DE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

}  // namespace

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t length = NextCodePoint(text, i, c);
    if (length == 0) {
      // Only one byte is skipped, so the next byte is tried as a start of its own: a cut-off E2
      // followed by 28 gives U+FFFD then (.
      out += kReplacement;
      ++i;
    } else {
      AppendUtf16(c, out);
      i += length;
    }
  }
  return out;
}

bool DecodeUtf8Strict(std::string_view bytes, std::u16string& out) {
  out.clear();
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t c = 0;
    const std::size_t length = NextCodePoint(bytes, i, c);
    // Stops at the first bad sequence; out holds what was decoded before it.
    if (length == 0) return false;
    AppendUtf16(c, out);
    i += length;
  }
  return true;
}

std::u16string DecodeUtf16(std::string_view bytes, bool big_endian) {
  std::u16string out;
  out.reserve(bytes.size() / 2 + 1);
  std::size_t i = 0;
  // Every pair becomes one unit, a byte-order mark included when the bytes start with one; 41 00
  // read little-endian gives A.
  for (; i + 1 < bytes.size(); i += 2) {
    const unsigned first = static_cast<unsigned char>(bytes[i]);
    const unsigned second = static_cast<unsigned char>(bytes[i + 1]);
    out += static_cast<char16_t>(big_endian ? (first << 8 | second) : (second << 8 | first));
  }
  if (i < bytes.size()) out += kReplacement;  // half a code unit left over
  return out;
}

std::u16string UpperAscii(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return out;
}

std::u16string LowerAscii(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return out;
}

std::u16string IntToText(long long value) {
  // to_string gives only ASCII digits and a minus sign, so each char widens to the same UTF-16
  // unit.
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

namespace {
template <typename Parts>
std::u16string JoinWithLengths(const Parts& parts) {
  std::size_t size = 0;
  for (std::u16string_view part : parts) size += 2 + part.size();
  std::u16string key;
  key.reserve(size);
  for (std::u16string_view part : parts) {
    // Each part is preceded by its length as two units, low 16 bits then the next 16: [ab, c]
    // gives 2 0 a b 1 0 c and [a, bc] gives 1 0 a 2 0 b c.
    key += static_cast<char16_t>(part.size() & 0xFFFF);
    key += static_cast<char16_t>(part.size() >> 16);
    key += part;
  }
  return key;
}
}  // namespace

std::u16string CompositeKey(const std::vector<std::u16string>& parts) {
  return JoinWithLengths(parts);
}

std::u16string CompositeKey(std::initializer_list<std::u16string_view> parts) {
  return JoinWithLengths(parts);
}

}  // namespace tpd
