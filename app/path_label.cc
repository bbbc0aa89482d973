/*
 * Tries ever shorter labels for a folder path, longest first, and keeps the first whose width by
 * the caller's measure is within the limit; the drive and folder names come from base/paths.
 */
#include "app/path_label.h"

#include <vector>

#include "base/paths.h"

namespace tpd {
namespace {

constexpr std::u16string_view kEllipsis = u"...";
constexpr std::u16string_view kSeparator = u"\\";

}  // namespace

std::u16string ShortenFolderLabel(std::u16string_view folder, int max_width,
                                  const TextMeasure& measure) {
  std::u16string whole(folder);
  if (measure(whole) <= max_width) return whole;

  const size_t drive_length = DriveLength(folder);
  const std::u16string drive(folder.substr(0, drive_length));
  const std::vector<std::u16string_view> names = FolderNames(folder);
  if (names.empty()) return whole;  // a drive's root: nothing to leave out

  const std::u16string sep(kSeparator);
  const std::u16string last(names.back());
  std::vector<std::u16string> forms;
  // Between the drive and the last folder: drop names one by one from the first.
  const size_t middle = names.size() - 1;
  // For C:\Escuela\Datos\2026\Druv, middle is 3 and the passes give C:\...\Datos\2026\Druv,
  // C:\...\2026\Druv and C:\...\Druv.
  for (size_t dropped = 1; dropped <= middle; ++dropped) {
    std::u16string form = drive + sep + std::u16string(kEllipsis);
    for (size_t i = dropped; i < names.size(); ++i) form += sep + std::u16string(names[i]);
    forms.push_back(form);
  }
  // With one name, as in C:\Druv, the only candidate is the bare name.
  if (middle > 0) forms.push_back(std::u16string(kEllipsis) + sep + last);
  forms.push_back(last);

  for (const std::u16string& form : forms) {
    if (measure(form) <= max_width) return form;
  }
  // When nothing fits, the bare name is returned even if it is still too wide.
  return forms.back();
}

}  // namespace tpd
