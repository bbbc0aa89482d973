#include "tables/table.h"
#include "base/paths.h"
#include "tables/pelcarin_tables.h"

namespace tpd {

// The pupils table lies in a subfolder of the table folder; no run ever opens it.
Components::Components(const std::u16string& table_folder, DryTables* dry)
    : wwTableNomAsg(table_folder, std::u16string(pelcarin::asignomt::kName), u"wwTableNomAsg", dry),
      wwTableAulas(table_folder, std::u16string(pelcarin::aulat::kName), u"wwTableAulas", dry),
      wwTableAlumnos(JoinPath(table_folder, u"ALUMNOS"), u"ALUMNOS", u"wwTableAlumnos", dry),
      wwTableGrupos(table_folder, std::u16string(pelcarin::grupost::kName), u"wwTableGrupos", dry),
      wwTableTramos(table_folder, std::u16string(pelcarin::diashorast::kName), u"wwTableTramos",
                    dry),
      wwTableProfesor(table_folder, std::u16string(pelcarin::proft::kName), u"wwTableProfesor",
                      dry),
      wwTableSoluc(table_folder, std::u16string(pelcarin::soluc::kName), u"wwTableSoluc", dry) {}

}  // namespace tpd
