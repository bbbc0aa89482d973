// Code pages on Windows: the system's own conversions. WC_NO_BEST_FIT_CHARS keeps Windows from
// writing a look-alike (an "a" for an "ä" the page lacks): what the page cannot hold becomes "?".
#include <windows.h>

#include "platform/codepage.h"
#include "platform/codepage_platform.h"
#include "base/error.h"
#include "platform/file_system.h"
#include "base/text.h"
#include "platform/wide_text.h"

namespace tpd {

namespace {

constexpr int kDefaultCodePage = 1252;

// A code page that this Windows cannot convert is read as Windows-1252.
UINT CheckedCodePage(int code_page) {
  if (code_page == static_cast<int>(GetACP())) return static_cast<UINT>(code_page);
  if (code_page > 0 && IsValidCodePage(static_cast<UINT>(code_page))) {
    return static_cast<UINT>(code_page);
  }
  return kDefaultCodePage;
}

// A conversion that the system refuses (one whose result would not fit an int either).
[[noreturn]] void ThrowRefused(std::u16string_view what) {
  throw Error(Subst(what, {SystemErrorText(static_cast<int>(GetLastError()))}));
}

// The text of `bytes` appended to `out`.
void AppendDecoded(UINT code_page, std::string_view bytes, std::u16string& out) {
  if (bytes.empty()) return;
  const int size = WideLength(bytes.size(), u"Text too long to decode: %s bytes");
  // No MB_ERR_INVALID_CHARS: an undefined byte maps as Windows maps it, so only a length that the
  // call cannot count makes it fail.
  const int length = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) ThrowRefused(u"Cannot decode the text: %s");
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(length));
  MultiByteToWideChar(code_page, 0, bytes.data(), size, AsWide(out.data() + at), length);
}

std::u16string Decode(UINT code_page, std::string_view bytes) {
  std::u16string out;
  AppendDecoded(code_page, bytes, out);
  return out;
}

// The bytes of `text` appended to `out`.
void AppendEncoded(UINT code_page, std::u16string_view text, std::string& out) {
  if (text.empty()) return;
  const wchar_t* wide = AsWide(text.data());
  // A machine set to UTF-8 as its ANSI code page can hold every character, and Windows refuses
  // the flag and the default character for it.
  const bool utf8 = code_page == CP_UTF8 || (code_page == CP_ACP && GetACP() == CP_UTF8);
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* unmappable = utf8 ? nullptr : "?";
  const int size = WideLength(text.size(), u"Text too long to encode: %s characters");
  const int length =
      WideCharToMultiByte(code_page, flags, wide, size, nullptr, 0, unmappable, nullptr);
  if (length <= 0) ThrowRefused(u"Cannot encode the text: %s");
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(length));
  WideCharToMultiByte(code_page, flags, wide, size, out.data() + at, length, unmappable, nullptr);
}

std::string Encode(UINT code_page, std::u16string_view text) {
  std::string out;
  AppendEncoded(code_page, text, out);
  return out;
}

}  // namespace

int AnsiCodePage() { return static_cast<int>(GetACP()); }

std::u16string DecodeAnsi(std::string_view bytes) { return Decode(CP_ACP, bytes); }

std::string EncodeAnsi(std::u16string_view text) { return Encode(CP_ACP, text); }

void AppendEncodedAnsi(std::u16string_view text, std::string& out) {
  AppendEncoded(CP_ACP, text, out);
}

void AppendDecodedAnsi(std::string_view bytes, std::u16string& out) {
  AppendDecoded(CP_ACP, bytes, out);
}

std::u16string DecodeCodePage(int code_page, std::string_view bytes) {
  return Decode(CheckedCodePage(code_page), bytes);
}

std::string EncodeCodePage(int code_page, std::u16string_view text) {
  return Encode(CheckedCodePage(code_page), text);
}

void AppendDecodedCodePage(int code_page, std::string_view bytes, std::u16string& out) {
  AppendDecoded(CheckedCodePage(code_page), bytes, out);
}

void EncodeCodePageInField(int code_page, std::u16string_view text, char* out, std::size_t width) {
  EncodeWholeCharactersInField(code_page, text, out, width);
}

}  // namespace tpd
