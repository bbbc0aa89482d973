#include <windows.h>
#include <shellapi.h>

#include "cli/console.h"
#include "base/text.h"
#include "platform/wide_text.h"

namespace tpd {

std::vector<std::u16string> Arguments(int, char**) {
  // The narrow argv of Windows is in the ANSI code page and loses what it cannot hold; the wide
  // command line keeps every character of a folder name.
  std::vector<std::u16string> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) {
    args.push_back(FromWide(wide[i]));
  }
  LocalFree(wide);
  return args;
}

namespace {
void Write(DWORD which, std::u16string_view line) {
  HANDLE h = GetStdHandle(which);
  DWORD mode = 0;
  if (h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode)) {
    std::u16string text(line);
    text += u"\r\n";
    DWORD written = 0;
    WriteConsoleW(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  // Redirected: UTF-8 with the platform's line end.
  std::string bytes = ToUtf8(line);
  bytes += "\r\n";
  DWORD written = 0;
  if (h != INVALID_HANDLE_VALUE && h != nullptr) {
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
}
}  // namespace

void WriteOut(std::u16string_view line) { Write(STD_OUTPUT_HANDLE, line); }
void WriteErr(std::u16string_view line) { Write(STD_ERROR_HANDLE, line); }

bool ShowPage(const std::u16string& path) {
  // ShellExecuteW reports success with a value above 32.
  const HINSTANCE done =
      ShellExecuteW(nullptr, L"open", AsWide(path.c_str()), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(done) > 32;
}

void PauseIfOwnWindow() {
  DWORD ids[2];
  if (GetConsoleProcessList(ids, 2) != 1) return;  // a console someone else opened stays open
  WriteOut(u"Pulse Intro para cerrar esta ventana.");
  wchar_t c = 0;
  DWORD read = 0;
  ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &read, nullptr);
}

}  // namespace tpd
