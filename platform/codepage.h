// The system's 8-bit code page (the Windows ANSI code page; Windows-1252 where there is none) and
// the code pages that tables carry. UTF-8 and UTF-16 are no code pages of the system's: they are
// in base/text.h.
#pragma once

#include <string>
#include <string_view>

namespace tpd {

// GetACP() on Windows; 1252 elsewhere.
int AnsiCodePage();

// Decoding 8-bit text never fails on its bytes. In Windows-1252 the five undefined bytes 0x81,
// 0x8D, 0x8F, 0x90 and 0x9D decode to U+0081, U+008D, U+008F, U+0090 and U+009D, as Windows does.
// On Windows a text longer than the system's conversion calls count (2 GiB) is an Error, here and
// in every conversion below, never a text cut short.
std::u16string DecodeAnsi(std::string_view bytes);
// A character the code page cannot hold (a lone surrogate included) becomes "?"; no best-fit
// substitution.
std::string EncodeAnsi(std::u16string_view text);
// The same appended to `out`, for writers that reuse one buffer line after line.
void AppendEncodedAnsi(std::u16string_view text, std::string& out);
// DecodeAnsi's text appended to `out`.
void AppendDecodedAnsi(std::string_view bytes, std::u16string& out);

// The same for a given code page: a table carries its own (the Windows code pages, the DOS ones,
// UTF-8 as 65001). A code page the system cannot convert is treated as 1252.
std::u16string DecodeCodePage(int code_page, std::string_view bytes);
std::string EncodeCodePage(int code_page, std::u16string_view text);
// The same appended to `out`, for callers that reuse one buffer value after value.
void AppendDecodedCodePage(int code_page, std::string_view bytes, std::u16string& out);
// The code page's bytes of `text` in a field of `width` bytes at `out`, padded with blanks. A text
// that does not fit is cut to the width, back to the end of its last whole character where the
// code page takes several bytes for some (UTF-8, the East Asian code pages): a field never holds
// half a character, which would read back as another one.
void EncodeCodePageInField(int code_page, std::u16string_view text, char* out, std::size_t width);

}  // namespace tpd
