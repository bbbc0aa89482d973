#include "ui/dialog_front_end.h"

#include <string>

#include "platform/wide_text.h"
#include "ui/control_ids.h"

namespace tpd {

void DialogFrontEnd::ShowMessage(std::u16string_view text) {
  MessageBoxW(owner_, ToWide(text).c_str(), kAppTitle, MB_OK);
}

void DialogFrontEnd::SetBusy(bool busy) {
  busy_ = busy;
  // The dialog answers WM_SETCURSOR from this flag; this shows the change at once, without
  // waiting for the mouse to move.
  SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void DialogFrontEnd::ShowError(std::u16string_view text) {
  MessageBoxW(owner_, ToWide(ErrorBoxText(text)).c_str(), kAppTitle, MB_OK | MB_ICONERROR);
}

}  // namespace tpd
