// The timetabler's tables that the runs write or read: each table's name and its fields, in the
// order of the table. The export steps create their tables from these lists and write through them;
// step 5 and the import read through them. A field list here is the whole table as the timetabler
// expects it, fields that no step fills included.
#pragma once

#include <string_view>

#include "tables/table.h"

namespace tpd::pelcarin {

inline constexpr FieldDef Text(std::u16string_view name, int width) {
  return {name, FieldKind::kText, width};
}
inline constexpr FieldDef Logical(std::u16string_view name) { return {name, FieldKind::kLogical}; }
inline constexpr FieldDef Integer(std::u16string_view name) { return {name, FieldKind::kInteger}; }
inline constexpr FieldDef Number(std::u16string_view name) { return {name, FieldKind::kNumber}; }

// Subjects and activities under their short codes (step 1); step 5 and the import look them up.
namespace asignomt {
inline constexpr std::u16string_view kName = u"ASIGNOMT";
inline constexpr FieldDef kCod = Text(u"COD", 10);
inline constexpr FieldDef kCodLargo = Text(u"CODLARGO", 10);
inline constexpr FieldDef kNombre = Text(u"NOMBRE", 80);
inline constexpr FieldDef kEsTarea = Logical(u"ESTAREA");
inline constexpr FieldDef kCodTarea = Text(u"CODTAREA", 10);
inline constexpr FieldDef kCodDruv = Text(u"CODDRUV", 20);
inline constexpr FieldDef kCodIdiDruv = Text(u"CODIDIDRUV", 10);
inline constexpr FieldDef kFields[] = {kCod,      kCodLargo, kNombre,    kEsTarea,
                                       kCodTarea, kCodDruv,  kCodIdiDruv};
}  // namespace asignomt

// Teachers (step 2). EMAIL and DNI are never written.
namespace proft {
inline constexpr std::u16string_view kName = u"PROFT";
inline constexpr FieldDef kAbrev = Text(u"ABREV", 10);
inline constexpr FieldDef kNombre = Text(u"NOMBRE", 80);
inline constexpr FieldDef kDepart = Text(u"DEPART", 40);
inline constexpr FieldDef kFields[] = {kAbrev, kNombre, kDepart, Text(u"EMAIL", 100),
                                       Integer(u"DNI")};
}  // namespace proft

// Rooms (step 3); the import looks them up. EDIFICIO and MAXALUM are never written.
namespace aulat {
inline constexpr std::u16string_view kName = u"AULAT";
inline constexpr FieldDef kAbrev = Text(u"ABREV", 10);
inline constexpr FieldDef kNombre = Text(u"NOMBRE", 80);
inline constexpr FieldDef kFields[] = {kAbrev, kNombre, Text(u"EDIFICIO", 1), Integer(u"MAXALUM")};
}  // namespace aulat

// Groups (step 4); step 5 copies their data, the import looks them up.
namespace grupost {
inline constexpr std::u16string_view kName = u"GRUPOST";
inline constexpr FieldDef kAbrev = Text(u"ABREV", 10);
inline constexpr FieldDef kTurno = Text(u"TURNO", 1);
inline constexpr FieldDef kNivel = Text(u"NIVEL", 5);
inline constexpr FieldDef kCurso = Text(u"CURSO", 3);
inline constexpr FieldDef kGrupo = Text(u"GRUPO", 2);
inline constexpr FieldDef kMarco = Text(u"MARCO", 1);
inline constexpr FieldDef kUnidad = Text(u"UNIDAD", 10);
inline constexpr FieldDef kDescrip = Text(u"DESCRIP", 80);
inline constexpr FieldDef kFields[] = {kAbrev, kTurno, kNivel,  kCurso,
                                       kGrupo, kMarco, kUnidad, kDescrip};
}  // namespace grupost

// Subject-group assignments with their weekly hours (step 5). CPROF, CAULA and NCONEX are never
// written.
namespace asigt {
inline constexpr std::u16string_view kName = u"ASIGT";
inline constexpr FieldDef kCAsig = Text(u"CASIG", 10);
inline constexpr FieldDef kCGrup = Text(u"CGRUP", 10);
inline constexpr FieldDef kCTarea = Text(u"CTAREA", 10);
inline constexpr FieldDef kTurno = Text(u"TURNO", 1);
inline constexpr FieldDef kNivel = Text(u"NIVEL", 5);
inline constexpr FieldDef kCurso = Text(u"CURSO", 3);
inline constexpr FieldDef kGrupo = Text(u"GRUPO", 2);
inline constexpr FieldDef kHoras = Number(u"HORAS");
inline constexpr FieldDef kSesiones = Text(u"SESIONES", 20);
inline constexpr FieldDef kCAsigDruv = Text(u"CASIGDRUV", 20);
inline constexpr FieldDef kCodIdiDruv = Text(u"CODIDIDRUV", 6);
inline constexpr FieldDef kFields[] = {
    kCAsig, Text(u"CPROF", 10), kCGrup, Text(u"CAULA", 10), kCTarea,    kTurno,     kNivel,
    kCurso, kGrupo,             kHoras, kSesiones,          Text(u"NCONEX", 4), kCAsigDruv,
    kCodIdiDruv};
}  // namespace asigt

// Teaching sessions and their slots (step 6); the import finds period codes in it. TEXTODIA and
// MARCOXML are never written.
namespace diashorast {
inline constexpr std::u16string_view kName = u"DIASHORAST";
inline constexpr FieldDef kDiHo = Text(u"DIHO", 10);
inline constexpr FieldDef kCodDiHo = Text(u"CODDIHO", 10);
inline constexpr FieldDef kDia = Text(u"DIA", 20);
inline constexpr FieldDef kHora = Text(u"HORA", 8);
inline constexpr FieldDef kTextoHor = Text(u"TEXTOHOR", 15);
inline constexpr FieldDef kHoraDesde = Text(u"HORADESDE", 8);
inline constexpr FieldDef kHoraHasta = Text(u"HORAHASTA", 8);
inline constexpr FieldDef kMinutos = Text(u"MINUTOS", 8);
inline constexpr FieldDef kMarco = Text(u"MARCO", 1);
inline constexpr FieldDef kFields[] = {
    kDiHo,      kCodDiHo, kDia,   Text(u"TEXTODIA", 20), kHora, kTextoHor, kHoraDesde,
    kHoraHasta, kMinutos, kMarco, Text(u"MARCOXML", 10)};
}  // namespace diashorast

// The solved timetable, written by the timetabler: only the names of the fields the import reads,
// as their kinds and widths are the timetabler's choice (DIA may be a number or a text).
namespace soluc {
inline constexpr std::u16string_view kName = u"SOLUC";
inline constexpr std::u16string_view kDia = u"DIA";
inline constexpr std::u16string_view kHora = u"HORA";
inline constexpr std::u16string_view kMarco = u"MARCO";
inline constexpr std::u16string_view kProf = u"PROF";
inline constexpr std::u16string_view kCodGrupo = u"CODGRUPO";
inline constexpr std::u16string_view kTarea = u"TAREA";
inline constexpr std::u16string_view kAsig = u"ASIG";
inline constexpr std::u16string_view kAula = u"AULA";
}  // namespace soluc

}  // namespace tpd::pelcarin
