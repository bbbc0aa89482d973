#include "platform/codepage.h"

#include <cstring>

#include "platform/codepage_platform.h"

namespace tpd {
namespace {

// The bytes of the characters of `text` that fit whole in `width` bytes, from its start (a
// surrogate pair is one character).
std::string EncodeWholeCharacters(int code_page, std::u16string_view text, std::size_t width) {
  std::string fitting;
  for (std::size_t i = 0; i < text.size();) {
    const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const std::size_t units = pair ? 2 : 1;
    const std::string bytes = EncodeCodePage(code_page, text.substr(i, units));
    if (fitting.size() + bytes.size() > width) break;
    fitting += bytes;
    i += units;
  }
  return fitting;
}

}  // namespace

void EncodeWholeCharactersInField(int code_page, std::u16string_view text, char* out,
                                  std::size_t width) {
  std::string bytes = EncodeCodePage(code_page, text);
  if (bytes.size() > width) bytes = EncodeWholeCharacters(code_page, text, width);
  std::memcpy(out, bytes.data(), bytes.size());
  std::memset(out + bytes.size(), ' ', width - bytes.size());
}

}  // namespace tpd
