// tpdconsola: the export and import runs from the console, for scripts and for Linux.
// What the dialog shows in a plain message box goes to standard output, one line each, in order;
// an error that ends a run goes to standard error as the standard error box shows it.
// A command is one entry of kProgram's table below, with the function that runs it.
#include <exception>
#include <string>
#include <vector>

#include "app/run_shape.h"
#include "app/table_folder.h"
#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"
#include "cli/console.h"
#include "cli/show_table.h"
#include "cli/usage.h"
#include "platform/file_system.h"
#include "report/run_summary.h"
#include "report/validate.h"
#include "run/run_counters.h"

namespace tpd {
namespace {

// Exit statuses.
constexpr int kDone = 0;        // the run completed with estado 1
constexpr int kNotDone = 1;     // completed with estado 0 or -1, or stopped at a missing folder
constexpr int kRunError = 2;    // an error ended the run
constexpr int kBadUsage = 64;   // the command line could not be understood

class ConsoleFrontEnd : public FrontEnd {
 public:
  void ShowMessage(std::u16string_view text) override { WriteOut(text); }
  void SetBusy(bool) override {}
};

// The folder as the folder chooser would give it: absolute, without a trailing separator except
// at the root.
std::u16string FolderInUse(const std::u16string& given) {
  std::u16string folder = given.empty() ? CurrentDirectory() : AbsolutePath(given);
  while (folder.size() > 1 && IsPathSeparator(folder.back()) &&
         !(folder.size() == 3 && folder[1] == u':')) {
    folder.pop_back();
  }
  return folder;
}

// --ptemp, or else PTEMP at the root of the folder's drive.
std::u16string TablesFor(const std::u16string& folder, const Invocation& given) {
  const std::u16string ptemp = given.Value(u"--ptemp");
  return ptemp.empty() ? TableFolderFor(folder) : FolderInUse(ptemp);
}

int Run(RunKind kind, const Invocation& given) {
  ConsoleFrontEnd ui;
  RunCounters counters;
  const bool resumen = given.Has(u"--resumen");
  int estado = 0;
  const std::u16string folder = FolderInUse(given.Value(u"--carpeta"));
  const RunOutcome outcome = ClickRunButton(kind, folder, TablesFor(folder, given),
                                            /*parameter_mode=*/true, estado, ui,
                                            resumen ? &counters : nullptr);
  if (outcome == RunOutcome::kFolderMissing) return kNotDone;
  if (resumen) {
    for (const std::u16string& line : SummaryLines(counters)) WriteOut(line);
  }
  return estado == 1 ? kDone : kNotDone;
}

// Checks the transfer files of the folder as an export would read them; writes nothing.
int Validate(const Invocation& given) {
  const std::u16string folder = FolderInUse(given.Value(u"--carpeta"));
  const std::u16string dirTxt = folder + std::u16string(PathSeparator());
  if (!FolderExists(dirTxt)) {
    WriteOut(u"No existe la carpeta");
    return kNotDone;
  }
  const Validation v = ValidateTransferFiles(dirTxt, TablesFor(folder, given));
  for (const std::u16string& line : ValidationLines(v)) WriteOut(line);
  return ValidationExitStatus(v);
}

// --filas: a whole number of rows, -1 for all of them.
bool IsRowCount(std::u16string_view text) {
  try {
    return ParseWholeNumber(text) >= -1;
  } catch (const Error&) {
    return false;
  }
}

int Tabla(const Invocation& given) {
  const int rows = given.Has(u"--filas") ? ParseWholeNumber(given.Value(u"--filas")) : 10;
  ShowTable(TablesFor(FolderInUse(u""), given), given.argument, rows);
  return kDone;
}

const Option kCarpeta{u"--carpeta", u"DIR",
                      u"Carpeta de los ficheros TXT de DRUV (por omisión, la carpeta actual)."};
const Option kPtemp{u"--ptemp", u"DIR",
                    u"Carpeta de las tablas de Pelcarin (por omisión, PTEMP en la raíz de la "
                    u"unidad de la carpeta en uso; fuera de Windows, /PTEMP)."};
const Option kResumen{u"--resumen", u"",
                      u"Al final, filas escritas por tabla y registros pasados por alto, con el "
                      u"motivo (sin ella, sólo los mensajes del proceso)."};
const Option kFilas{u"--filas", u"N", u"Filas que se muestran (-1: todas; por omisión, 10).",
                    IsRowCount};

const Program kProgram{
    .name = u"tpdconsola",
    .help = u"tpdconsola: pasa los datos del centro entre DRUV y Pelcarin.",
    .version = u"tpdconsola " TPD_VERSION,
    .commands =
        {{.name = u"exportar",
          .help = u"Transforma los ficheros TXT de DRUV en las tablas de Pelcarin.",
          .options = {kCarpeta, kPtemp, kResumen},
          .example = u"Ejemplo:\n  tpdconsola exportar --carpeta C:\\Escuela\\Druv --resumen",
          .run = [](const Invocation& given) { return Run(RunKind::kExport, given); }},
         {.name = u"importar",
          .help = u"Escribe DRUV_HORARIO.TXT a partir del horario resuelto (SOLUC).",
          .options = {kCarpeta, kPtemp, kResumen},
          .example = u"Ejemplo:\n  tpdconsola importar --carpeta C:\\Escuela\\Druv",
          .run = [](const Invocation& given) { return Run(RunKind::kImport, given); }},
         {.name = u"validar",
          .help = u"Revisa los ficheros TXT de DRUV como los leería exportar, sin escribir nada, "
                  u"y dice qué detendría la exportación o qué datos se perderían.",
          .options = {kCarpeta, kPtemp},
          .example = u"Ejemplo:\n  tpdconsola validar --carpeta C:\\Escuela\\Druv\n"
                     u"Salida: 0 la exportación terminaría bien, 1 faltaría algún fichero, 2 se "
                     u"detendría por un error.",
          .run = Validate},
         {.name = u"tabla",
          .help = u"Muestra el contenido de una tabla de Pelcarin (por ejemplo, ASIGNOMT).",
          .options = {kPtemp, kFilas},
          .argument = u"NOMBRE",
          .argument_help = u"Nombre de la tabla, con o sin .DBF.",
          .example = u"Ejemplo:\n  tpdconsola tabla ASIGNOMT --filas 20",
          .run = Tabla}},
    .epilogue =
        u"Ejemplos:\n"
        u"  tpdconsola exportar --carpeta C:\\Escuela\\Druv --resumen\n"
        u"  tpdconsola importar --carpeta C:\\Escuela\\Druv\n"
        u"  tpdconsola validar --carpeta C:\\Escuela\\Druv\n"
        u"  tpdconsola tabla ASIGNOMT\n"
        u"\n"
        u"Códigos de salida:\n"
        u"  0   exportar/importar: terminó bien (estado 1); validar: la exportación terminaría "
        u"bien\n"
        u"  1   terminó, pero faltaba algún fichero o la carpeta no existe (validar: faltaría un "
        u"fichero)\n"
        u"  2   un error detuvo el proceso (validar: la exportación se detendría)\n"
        u"  64  la orden está mal escrita\n"
        u"Los mensajes y resúmenes salen por la salida estándar; los errores, por la de errores."};

int Main(int argc, char** argv) {
  const Request request = ReadCommandLine(kProgram, Arguments(argc, argv));
  for (const std::u16string& line : request.err) WriteErr(line);
  if (!request.err.empty()) return kBadUsage;
  for (const std::u16string& line : request.out) WriteOut(line);
  if (request.command == nullptr) return kDone;
  try {
    return request.command->run(request.given);
  } catch (const Error& e) {
    WriteErr(ErrorBoxText(e.text()));
  } catch (const std::exception& e) {
    WriteErr(ErrorBoxText(FromUtf8(e.what())));
  }
  return kRunError;
}

}  // namespace
}  // namespace tpd

int main(int argc, char** argv) { return tpd::Main(argc, argv); }
