// Our UTF-16 text as the Windows API's wide text, and back. On Windows a wchar_t is a UTF-16 code
// unit, so the units pass unchanged: a copy where the call needs a string of its own (a
// null-terminated name, a text kept), the same units in place where it reads or fills a text we
// hold. Windows only; header-only, as there is nothing for a POSIX source to hold.
#pragma once

#ifndef _WIN32
#error "platform/wide_text.h is for the Windows sources only"
#endif

#include <climits>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/text.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "a Windows wchar_t is a UTF-16 code unit");

namespace tpd {

inline std::wstring ToWide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

inline std::u16string FromWide(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

inline const wchar_t* AsWide(const char16_t* text) {
  return reinterpret_cast<const wchar_t*>(text);
}

inline wchar_t* AsWide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }

// The length of a text as the calls that take an int count it. A longer text is an Error of
// `too_long` with its size in place of %s: refused, never converted or compared by its head alone.
inline int WideLength(std::size_t size, std::u16string_view too_long) {
  if (size > static_cast<std::size_t>(INT_MAX)) {
    throw Error(Subst(too_long, {IntToText(static_cast<long long>(size))}));
  }
  return static_cast<int>(size);
}

}  // namespace tpd
