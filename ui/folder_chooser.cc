/*
 * Shows the process's working folder in an owner-drawn list box: the drive root, each folder on
 * the path down to the working folder (drawn open, one level deeper each), then that folder's
 * visible sub-folders one level deeper still, beside a drive combo box and a path label. Attach
 * must come first, since every later step sends messages to those three windows; SetMetrics
 * supplies the DPI and font used to measure and draw. Opening a folder, from the list or the drive
 * box, first changes the process's current directory, then rebuilds list, drives and label from
 * it. The list's items match entries_ by index, which DrawEntry and OpenHighlighted rely on.
 */
#include "ui/folder_chooser.h"

#include <algorithm>
#include <cwctype>

#include "app/path_label.h"
#include "base/error.h"
#include "base/paths.h"
#include "platform/file_system.h"
#include "platform/wide_text.h"
#include "ui/dpi.h"
#include "ui/form_layout.h"
#include "ui/glyphs.h"

namespace tpd {
namespace {

constexpr int kIndent = 8;       // per level of the folder tree, 96-DPI pixels
constexpr int kRowHeight = 16;   // the folder icons' height
constexpr int kIconGap = 4;      // between icon and name

std::wstring WorkingFolder() {
  // The first call returns the size needed including the terminating null; the second returns the
  // length without it, so the resize drops the null (for "C:\Work", 8 then 7).
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring dir(n, L'\0');
  n = GetCurrentDirectoryW(n, dir.data());
  dir.resize(n);
  return dir;
}

// The sub-folders of `folder` that a user sees (hidden and system folders left out), sorted
// without regard to letter case.
std::vector<std::wstring> SubFolders(const std::wstring& folder) {
  std::vector<std::wstring> names;
  std::wstring pattern = folder;
  // The separator is added only when missing, so a root "C:\" gives "C:\*" rather than "C:\\*".
  if (!pattern.empty() && !IsPathSeparator(pattern.back())) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                 FindExSearchLimitToDirectories, nullptr, 0);
  // A folder that cannot be searched yields no sub-folders; the list then shows only the path.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const DWORD attributes = found.dwFileAttributes;
    // The directories-only search is just a hint to the system, so files can still arrive here and
    // are skipped.
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    names.push_back(name);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  // Compared in the user's locale, ignoring case; the -1 lengths mean null-terminated strings.
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1,
                           nullptr, nullptr, 0) == CSTR_LESS_THAN;
  });
  return names;
}

HBRUSH ChooserBrush() {
  // Created once, on the first call, and shared by every later call.
  static HBRUSH brush = CreateSolidBrush(kChooserBackground);
  return brush;
}

}  // namespace

void FolderChooser::Attach(HWND list, HWND drives, HWND label) {
  list_ = list;
  drives_ = drives;
  label_ = label;
}

void FolderChooser::SetMetrics(int dpi, HFONT label_font) {
  dpi_ = dpi;
  label_font_ = label_font;
  if (list_) SendMessageW(list_, LB_SETITEMHEIGHT, 0, Scale(kRowHeight, dpi_));
  // The label is re-shortened only once a folder has been shown, since its fit depends on the new
  // DPI and font.
  if (!folder_.empty()) UpdateLabel();
}

void FolderChooser::ShowWorkingFolder() {
  folder_ = WorkingFolder();
  FillList();
  FillDrives();
  UpdateLabel();
}

void FolderChooser::Open(const std::wstring& path) {
  // The directory changes first; on failure the error carries the system's text and the folder
  // shown stays as it was.
  if (!SetCurrentDirectoryW(path.c_str())) {
    const DWORD error = GetLastError();
    throw Error(Subst(u"Cannot open the folder \"%s\". %s",
                      {FromWide(path), SystemErrorText(static_cast<int>(error))}));
  }
  ShowWorkingFolder();
}

void FolderChooser::OpenHighlighted() {
  const LRESULT index = SendMessageW(list_, LB_GETCURSEL, 0, 0);
  // Nothing selected returns LB_ERR (-1); an index past entries_ is ignored too.
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return;
  Open(entries_[static_cast<size_t>(index)].path);
}

void FolderChooser::ChooseDrive() {
  const LRESULT index = SendMessageW(drives_, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  // The item data is the drive letter that FillDrives stored with each item.
  const wchar_t letter = static_cast<wchar_t>(SendMessageW(drives_, CB_GETITEMDATA, index, 0));
  const std::wstring drive{letter, L':'};
  // The drive's own current folder, as the system remembers it for each drive.
  wchar_t full[MAX_PATH * 4];
  // "d:" without a backslash resolves to the folder the system remembers for that drive; an empty
  // or too long result falls back to the drive's root.
  const DWORD n = GetFullPathNameW(drive.c_str(), MAX_PATH * 4, full, nullptr);
  std::wstring target = (n > 0 && n < MAX_PATH * 4) ? std::wstring(full, n) : drive + L'\\';
  try {
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) target = drive + L'\\';
    Open(target);
  } catch (...) {
    // Open failed, so the drive box is refilled from the unchanged folder_ and the error goes on
    // to the caller.
    FillDrives();  // back to the drive in use
    throw;
  }
}

void FolderChooser::FillList() {
  entries_.clear();
  const std::u16string folder16 = FromWide(folder_);
  const size_t drive_length = DriveLength(folder16);
  // The first entry is the drive's root, name and path alike, at depth 0.
  std::wstring path = folder_.substr(0, drive_length) + L'\\';
  entries_.push_back({path, path, 0, true});
  int depth = 0;
  // Each name is appended to the path one level deeper: if it yields "Work" then "src" for
  // C:\Work\src, the entries are "C:\" at 0, "Work" at 1 and "src" at 2.
  for (std::u16string_view folder_name : FolderNames(folder16)) {
    const std::wstring name = ToWide(folder_name);
    if (!IsPathSeparator(path.back())) path += L'\\';
    path += name;
    entries_.push_back({name, path, ++depth, true});
  }
  // The last path entry is the working folder itself; it is selected below.
  const size_t in_use = entries_.size() - 1;
  for (const std::wstring& name : SubFolders(folder_)) {
    std::wstring sub = path;
    if (!IsPathSeparator(sub.back())) sub += L'\\';
    entries_.push_back({name, sub + name, depth + 1, false});
  }

  // Redrawing is off during the refill and the whole list is invalidated once it is back on.
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  for (const Entry& entry : entries_) {
    SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
  }
  // in_use is the index of the last path entry, so the working folder's row starts highlighted.
  SendMessageW(list_, LB_SETCURSEL, in_use, 0);
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}

void FolderChooser::FillDrives() {
  SendMessageW(drives_, CB_RESETCONTENT, 0, 0);
  // Lowercased so it compares with the letters made below; a folder without a "X:" prefix gets no
  // selection.
  const wchar_t in_use = folder_.size() >= 2 && folder_[1] == L':'
                             ? static_cast<wchar_t>(towlower(folder_[0]))
                             : L'\0';
  DWORD mask = GetLogicalDrives();
  // The drive of the folder in use exists, even when the system's list has not caught up yet.
  if (in_use >= L'a' && in_use <= L'z') mask |= 1u << (in_use - L'a');
  for (int i = 0; i < 26; ++i) {
    if (!(mask & (1u << i))) continue;
    const wchar_t letter = static_cast<wchar_t>(L'a' + i);
    const std::wstring text{letter, L':'};
    const LRESULT index =
        SendMessageW(drives_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(drives_, CB_SETITEMDATA, index, letter);
    if (letter == in_use) SendMessageW(drives_, CB_SETCURSEL, index, 0);
  }
}

void FolderChooser::UpdateLabel() {
  // Text is measured in the label's own font; the old font is restored before the DC is released.
  HDC dc = GetDC(label_);
  HGDIOBJ old = SelectObject(dc, label_font_);
  auto measure = [dc](std::u16string_view text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, AsWide(text.data()),
                          static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  };
  const std::u16string shown =
      ShortenFolderLabel(FromWide(folder_), Scale(kFolderLabelMaxWidth, dpi_), measure);
  const int width = measure(shown);
  SelectObject(dc, old);
  ReleaseDC(label_, dc);
  SetWindowTextW(label_, AsWide(shown.c_str()));
  // The label is sized to its text.
  SetWindowPos(label_, nullptr, 0, 0, width, Scale(LayoutOf(kLabel2).height, dpi_),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Its old text may lie outside the new size: repaint what is under it.
  RECT r;
  GetWindowRect(label_, &r);
  HWND parent = GetParent(label_);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  // The repainted strip runs from the label's left over the widest possible text plus 8 pixels,
  // covering any longer old text.
  r.right = r.left + Scale(kFolderLabelMaxWidth, dpi_) + Scale(8, dpi_);
  InvalidateRect(parent, &r, TRUE);
}

void FolderChooser::MeasureEntry(MEASUREITEMSTRUCT& item) const {
  item.itemHeight = static_cast<UINT>(Scale(kRowHeight, dpi_));
}

HBRUSH FolderChooser::Background() const { return ChooserBrush(); }

void FolderChooser::DrawEntry(const DRAWITEMSTRUCT& item) const {
  HDC dc = item.hDC;
  RECT row = item.rcItem;
  FillRect(dc, &row, ChooserBrush());
  // An empty list draws with item -1; only its focus rectangle is shown.
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= entries_.size()) {
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &row);
    return;
  }
  const Entry& entry = entries_[item.itemID];
  const int side = Scale(kRowHeight, dpi_);
  // In 96-DPI pixels, depth 2 puts the icon 2 + 2×8 = 18 pixels from the row's left.
  const int left = row.left + Scale(2, dpi_) + entry.depth * Scale(kIndent, dpi_);
  DrawGlyph(dc, entry.open ? Glyph::kFolderOpen : Glyph::kFolderClosed, left,
            (row.top + row.bottom - side) / 2, side, false);

  RECT text{left + side + Scale(kIconGap, dpi_), row.top, row.right, row.bottom};
  RECT bounds = text;
  // DT_CALCRECT only measures, so the highlight covers the name rather than the whole row.
  DrawTextW(dc, entry.name.c_str(), -1, &bounds, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  bounds.top = row.top;
  bounds.bottom = row.bottom;
  bounds.left -= 1;
  // One pixel of margin left and two right, but never past the row.
  bounds.right = std::min(bounds.right + 2, row.right);
  const bool selected = item.itemState & ODS_SELECTED;
  if (selected) FillRect(dc, &bounds, GetSysColorBrush(COLOR_HIGHLIGHT));
  const int old_mode = SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // Drawn transparently over the highlight or the chooser background; a name too long for the row
  // ends in an ellipsis.
  DrawTextW(dc, entry.name.c_str(), -1, &text,
            DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_END_ELLIPSIS);
  SetBkMode(dc, old_mode);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &bounds);
}

}  // namespace tpd
