// What the platform sources of the code pages share; callers of the code pages never need it.
#pragma once

#include <cstddef>
#include <string_view>

namespace tpd {

// EncodeCodePageInField through the code page's whole encoding of `text`, which is encoded again
// character by character only when it does not fit the width.
void EncodeWholeCharactersInField(int code_page, std::u16string_view text, char* out,
                                  std::size_t width);

}  // namespace tpd
