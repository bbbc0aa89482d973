// The export run: six steps that rebuild the timetabler's tables from the DRUV transfer files of
// the chosen folder. The run takes everything as values; it never touches a window.
#pragma once

#include <string>

#include "export/export_watch.h"
#include "run/front_end.h"
#include "run/run_counters.h"
#include "tables/pelcarin_tables.h"
#include "tables/table.h"

namespace tpd {

struct ExportContext {
  std::u16string dirTxt;        // the chosen folder followed by the path separator
  std::u16string table_folder;  // the folder of the tables (\PTEMP on the chosen folder's drive)
  int& estado;                  // the process-wide run status
  FrontEnd& ui;
  RunCounters* counters = nullptr;  // the console's run summary; none in the dialog
  // A dry run (validar): the tables it makes stay in memory, and the steps tell it what they
  // meet. None in the real run.
  DryTables* dry = nullptr;
  ExportWatch* watch = nullptr;
};

// The six steps, one source each.
void TraspasaAsignaturas(ExportContext& ctx);
void TraspasaProfesores(ExportContext& ctx);
void TraspasaAulas(ExportContext& ctx);
void TraspasaGrupos(ExportContext& ctx);
void TraspasaAsignaturasGrupos(ExportContext& ctx);
void TraspasaSesiones(ExportContext& ctx);

// The six steps in the order the run calls them, each with the table it builds.
struct ExportStep {
  void (*run)(ExportContext& ctx);
  std::u16string_view table;
};
inline constexpr ExportStep kExportSteps[] = {
    {TraspasaAsignaturas, pelcarin::asignomt::kName},
    {TraspasaProfesores, pelcarin::proft::kName},
    {TraspasaAulas, pelcarin::aulat::kName},
    {TraspasaGrupos, pelcarin::grupost::kName},
    {TraspasaAsignaturasGrupos, pelcarin::asigt::kName},
    {TraspasaSesiones, pelcarin::diashorast::kName},
};

// Runs one step. A step that runs out of memory stops with an Error naming the table it builds,
// as any other failure of the step does, never with the bare text of the allocator's.
void RunStep(ExportContext& ctx, const ExportStep& step);

// The run's work once the folder has been found: `estado` becomes 1, then the six steps run in
// order, each whatever the earlier ones did. An Error from a step ends the run (later steps do
// not run) and passes to the caller.
void ExportSteps(ExportContext& ctx);

}  // namespace tpd
