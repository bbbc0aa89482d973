#include "export/export_run.h"

#include <new>

#include "base/paths.h"
#include "base/error.h"

namespace tpd {

void RunStep(ExportContext& ctx, const ExportStep& step) {
  try {
    step.run(ctx);
  } catch (const std::bad_alloc&) {
    throw Error(Subst(u"Cannot build the table: not enough memory.\nTable: %s",
                      {JoinPath(ctx.table_folder, std::u16string(step.table) + u".DBF")}));
  }
}

void ExportSteps(ExportContext& ctx) {
  ctx.estado = 1;
  // Each step runs whatever the earlier ones did; only an Error ends the run.
  for (const ExportStep& step : kExportSteps) RunStep(ctx, step);
}

}  // namespace tpd
