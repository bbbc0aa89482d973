#include "app/run_shape.h"

#include "base/error.h"
#include "export/export_run.h"
#include "platform/file_system.h"
#include "timetable/import_run.h"

namespace tpd {
namespace {

// The busy cursor goes back to normal however the work ends.
class BusyCursor {
 public:
  explicit BusyCursor(FrontEnd& ui) : ui_(ui) { ui_.SetBusy(true); }
  ~BusyCursor() { Release(); }
  void Release() {
    if (on_) ui_.SetBusy(false);
    on_ = false;
  }

 private:
  FrontEnd& ui_;
  bool on_ = true;
};

}  // namespace

RunOutcome RunButton(RunKind kind, const std::u16string& folder_in_use, bool parameter_mode,
                     int& estado, FrontEnd& ui,
                     const std::function<void(const std::u16string& dirTxt)>& work) {
  // At a drive's root the folder already ends in a separator and dirTxt gets two; the file system
  // reads the doubled separator as one.
  const std::u16string dirTxt = folder_in_use + std::u16string(PathSeparator());

  if (!FolderExists(dirTxt)) {
    ui.ShowMessage(u"No existe la carpeta");
    if (parameter_mode) estado = kind == RunKind::kExport ? -1 : 0;
    return RunOutcome::kFolderMissing;
  }

  {
    BusyCursor busy(ui);
    try {
      work(dirTxt);
    } catch (...) {
      // A run that stopped half-way must never leave "1" for the timetabler to read.
      if (kind == RunKind::kExport) estado = -1;
      throw;
    }
  }
  if (kind == RunKind::kImport) estado = 1;
  ui.ShowMessage(u"Proceso finalizado");
  return RunOutcome::kCompleted;
}

RunOutcome ClickRunButton(RunKind kind, const std::u16string& folder_in_use,
                          const std::u16string& table_folder, bool parameter_mode, int& estado,
                          FrontEnd& ui, RunCounters* counters) {
  return RunButton(kind, folder_in_use, parameter_mode, estado, ui,
                   [&](const std::u16string& dirTxt) {
                     if (kind == RunKind::kImport) {
                       ImportTimetable(ImportContext{
                           .dirTxt = dirTxt, .table_folder = table_folder, .counters = counters});
                       return;
                     }
                     ExportContext ctx{dirTxt, table_folder, estado, ui, counters};
                     ExportSteps(ctx);
                   });
}

}  // namespace tpd
