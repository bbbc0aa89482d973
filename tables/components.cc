#include "tables/table.h"
#include "base/paths.h"
#include "tables/pelcarin_tables.h"

namespace tpd {

// The pupils table lies in a subfolder of the table folder; no run ever opens it.
Components::Components(const std::u16string& table_folder)
    : wwTableNomAsg(table_folder, std::u16string(pelcarin::asignomt::kName), u"wwTableNomAsg"),
      wwTableAulas(table_folder, std::u16string(pelcarin::aulat::kName), u"wwTableAulas"),
      wwTableAlumnos(JoinPath(table_folder, u"ALUMNOS"), u"ALUMNOS", u"wwTableAlumnos"),
      wwTableGrupos(table_folder, std::u16string(pelcarin::grupost::kName), u"wwTableGrupos"),
      wwTableTramos(table_folder, std::u16string(pelcarin::diashorast::kName), u"wwTableTramos"),
      wwTableProfesor(table_folder, std::u16string(pelcarin::proft::kName), u"wwTableProfesor"),
      wwTableSoluc(table_folder, std::u16string(pelcarin::soluc::kName), u"wwTableSoluc") {}

}  // namespace tpd
