/*
 * Loads the HTML Help control library at first need and calls its HtmlHelpW entry point to show
 * the help file's contents or a topic by context number. Load tries only once; when it fails, the
 * show calls do nothing.
 */
#include "ui/help.h"

#include "base/paths.h"
#include "platform/wide_text.h"
#include "ui/program_path.h"

namespace tpd {
namespace {

// Commands of the help viewer's one entry point.
constexpr UINT kDisplayTopic = 0x0000;
constexpr UINT kHelpContextCommand = 0x000F;
constexpr UINT kCloseAll = 0x0012;

std::wstring ProgramFolder() { return ToWide(FolderOf(FromWide(ProgramPath()))); }

}  // namespace

Help::Help() : file_(kHelpFile) {}

Help::~Help() {
  // Help windows are closed before the library that runs them is freed.
  if (html_help_) html_help_(nullptr, nullptr, kCloseAll, 0);
  if (library_) FreeLibrary(library_);
}

void Help::SetFile(const std::wstring& file) { file_ = file; }

bool Help::Load() {
  if (!tried_) {
    tried_ = true;
    library_ = LoadLibraryW(L"hhctrl.ocx");
    if (library_) {
      html_help_ = reinterpret_cast<HtmlHelpFn>(
          reinterpret_cast<void*>(GetProcAddress(library_, "HtmlHelpW")));
    }
  }
  return html_help_ != nullptr;
}

std::wstring Help::Path() const {
  // A name with a separator or colon is a path and is used as it stands.
  if (file_.find_first_of(L"\\/:") != std::wstring::npos) return file_;
  const std::wstring beside_program = ProgramFolder() + file_;
  // A bare name is taken from the program's folder when it exists there, else passed on unchanged.
  if (GetFileAttributesW(beside_program.c_str()) != INVALID_FILE_ATTRIBUTES) return beside_program;
  return file_;
}

void Help::ShowContents(HWND owner) {
  if (!Load()) return;
  html_help_(owner, Path().c_str(), kDisplayTopic, 0);
}

void Help::ShowContext(HWND owner, DWORD context) {
  if (!Load()) return;
  html_help_(owner, Path().c_str(), kHelpContextCommand, context);
}

}  // namespace tpd
