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
#include "report/horario/horario.h"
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

// A path given on the command line, absolute; empty when not given.
std::u16string GivenPath(const Invocation& given, std::u16string_view option) {
  const std::u16string path = given.Value(option);
  return path.empty() ? path : AbsolutePath(path);
}

// Reads DRUV_HORARIO.TXT of the folder, checks it and writes its page and the summary lines.
HorarioResult WritePage(const HorarioRequest& request) {
  const HorarioResult r = MakeHorarioPage(request);
  for (const std::u16string& line : r.lines) WriteOut(line);
  return r;
}

int Horario(const Invocation& given) {
  const std::u16string folder = FolderInUse(given.Value(u"--carpeta"));
  return WritePage({folder, GivenPath(given, u"--salida"), GivenPath(given, u"--comparar"),
                    TableFolderFor(folder)})
      .status;
}

// Runs `work`; an error that ends it goes to standard error as the standard error box shows it.
template <typename Work>
int Reported(Work work) {
  try {
    return work();
  } catch (const Error& e) {
    WriteErr(ErrorBoxText(e.text()));
  } catch (const std::exception& e) {
    WriteErr(ErrorBoxText(FromUtf8(e.what())));
  }
  return kRunError;
}

// What the file manager passes when a folder or a file is dropped onto the program: one argument,
// no command, naming an existing folder or file.
bool IsDroppedPath(const std::vector<std::u16string>& args) {
  if (args.size() != 1 || args[0].empty()) return false;
  const std::u16string path = AbsolutePath(args[0]);
  return FolderExists(path) || FileExists(path);
}

// The page of the dropped folder, or of the dropped file's folder, opened in the browser. A
// console window of its own waits before it closes when there is something to read.
int Dropped(const std::u16string& dropped) {
  const std::u16string path = AbsolutePath(dropped);
  bool shown = false;
  const int status = Reported([&] {
    const std::u16string folder = FolderInUse(FolderExists(path) ? path : FolderOf(path));
    const HorarioResult r = WritePage({folder, u"", u"", TableFolderFor(folder)});
    shown = ShowPage(r.page);
    if (!shown) WriteErr(u"No se pudo abrir la página en el navegador: ábrala con doble clic.");
    return r.status;
  });
  if (!shown) PauseIfOwnWindow();
  return status;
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

const Option kSalida{u"--salida", u"FICHERO.html",
                     u"Página que se escribe (por omisión, horario.html en la carpeta)."};
const Option kComparar{u"--comparar", u"FICHERO",
                       u"Otro DRUV_HORARIO.TXT: la página dice qué clases se añadieron, quitaron "
                       u"o movieron desde él."};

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
          .run = Tabla},
         {.name = u"horario",
          .help = u"Lee DRUV_HORARIO.TXT, busca choques, horas que faltan o sobran y códigos sin "
                  u"traducir, y escribe una página con el horario de cada grupo, profesor y aula.",
          .options = {kCarpeta, kSalida, kComparar},
          .example = u"Ejemplo:\n  tpdconsola horario --carpeta C:\\Escuela\\Druv\n"
                     u"Salida: 0 página escrita sin avisos, 1 página escrita con avisos, 2 error.\n"
                     u"En Windows basta con soltar la carpeta o DRUV_HORARIO.TXT sobre "
                     u"tpdconsola.exe: la página se abre en el navegador.",
          .run = Horario}},
    .epilogue =
        u"Ejemplos:\n"
        u"  tpdconsola exportar --carpeta C:\\Escuela\\Druv --resumen\n"
        u"  tpdconsola importar --carpeta C:\\Escuela\\Druv\n"
        u"  tpdconsola validar --carpeta C:\\Escuela\\Druv\n"
        u"  tpdconsola tabla ASIGNOMT\n"
        u"  tpdconsola horario --carpeta C:\\Escuela\\Druv\n"
        u"\n"
        u"Códigos de salida:\n"
        u"  0   exportar/importar: terminó bien (estado 1); validar: la exportación terminaría "
        u"bien;\n"
        u"      horario: página escrita sin avisos\n"
        u"  1   terminó, pero faltaba algún fichero o la carpeta no existe (validar: faltaría un "
        u"fichero; horario: página escrita con avisos)\n"
        u"  2   un error detuvo el proceso (validar: la exportación se detendría)\n"
        u"  64  la orden está mal escrita\n"
        u"Los mensajes y resúmenes salen por la salida estándar; los errores, por la de errores."};

int Main(int argc, char** argv) {
  const std::vector<std::u16string> args = Arguments(argc, argv);
  const Request request = ReadCommandLine(kProgram, args);
  if (!request.err.empty() && IsDroppedPath(args)) return Dropped(args[0]);
  for (const std::u16string& line : request.err) WriteErr(line);
  if (!request.err.empty()) return kBadUsage;
  for (const std::u16string& line : request.out) WriteOut(line);
  if (request.command == nullptr) return kDone;
  return Reported([&] { return request.command->run(request.given); });
}

}  // namespace
}  // namespace tpd

int main(int argc, char** argv) { return tpd::Main(argc, argv); }
