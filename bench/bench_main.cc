// tpd_bench: times the export and the import run of the console program on a synthetic school of
// scale K, with the peak memory of each, against the time `cat` needs to read every input file and
// write every output file of the same sizes; then the timetable page of the imported file. Each is
// timed three times and the fastest counts: on a shared machine the slower times measure the
// neighbours, not the program.
//
//   tpd_bench PROGRAM K [WORK_DIR]
//
// PROGRAM is the console program; WORK_DIR (default: a fresh temporary folder, removed afterwards)
// receives the school.
//
//   tpd_bench --vs OTHER PROGRAM K
//
// Side by side: PROGRAM and OTHER (another build of the console program) run export and import on
// the same school, turn about, kSideBySideRounds times; the fastest round of each counts, and
// the line printed gives PROGRAM's time as a multiple of OTHER's.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/school_generator.h"
#include "base/text.h"

namespace fs = std::filesystem;

namespace {

struct Measure {
  double seconds = 0;
  double cpu_seconds = 0;  // user + system: what the run itself used, whatever else the machine runs
  long peak_kib = 0;
  int status = 0;
};

// Runs a program to its end; wall time and the child's peak resident memory.
Measure RunChild(const std::vector<std::string>& argv, const std::string& out_path = "/dev/null") {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("tpd_bench: fork");
    std::exit(1);
  }
  if (pid == 0) {
    std::FILE* out = std::freopen(out_path.c_str(), "w", stdout);
    (void)out;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Measure m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.cpu_seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  m.peak_kib = usage.ru_maxrss;
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return m;
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  return files;
}

// `cat` reading each input to nowhere and copying each output once: the cost of touching the
// same bytes with the simplest tool there is.
Measure CatBaseline(const std::vector<fs::path>& inputs, const std::vector<fs::path>& outputs,
                    const fs::path& scratch) {
  Measure total;
  auto add = [&](const Measure& m) {
    total.seconds += m.seconds;
    total.cpu_seconds += m.cpu_seconds;
  };
  for (const fs::path& f : inputs) add(RunChild({"cat", f.string()}));
  for (const fs::path& f : outputs) {
    add(RunChild({"cat", f.string()}, (scratch / f.filename()).string()));
  }
  return total;
}

constexpr int kTimings = 3;
constexpr int kSideBySideRounds = 7;

// The fastest of kTimings measures by `measure()` (peak memory: the largest seen); a failed
// run ends the timing with its status.
template <typename Run>
Measure Fastest(Run measure) {
  Measure best = measure();
  for (int i = 1; i < kTimings && best.status == 0; ++i) {
    const Measure m = measure();
    const long peak = std::max(best.peak_kib, m.peak_kib);
    if (m.status != 0 || m.seconds < best.seconds) best = m;
    best.peak_kib = peak;
  }
  return best;
}

long DataLines(const fs::path& file) {
  std::FILE* f = std::fopen(file.string().c_str(), "rb");
  if (!f) return 0;
  long lines = 0;
  for (int c; (c = std::fgetc(f)) != EOF;) lines += c == '\n';
  std::fclose(f);
  return lines > 2 ? lines - 2 : 0;  // less header and trailer
}

// Export then import of the school in `folder` and `ptemp` by `program`, as one measure.
Measure ExportAndImport(const std::string& program, const fs::path& folder, const fs::path& ptemp) {
  const Measure exp =
      RunChild({program, "exportar", "--carpeta", folder.string(), "--ptemp", ptemp.string()});
  if (exp.status != 0) return exp;
  Measure both =
      RunChild({program, "importar", "--carpeta", folder.string(), "--ptemp", ptemp.string()});
  both.seconds += exp.seconds;
  both.cpu_seconds += exp.cpu_seconds;
  both.peak_kib = std::max(both.peak_kib, exp.peak_kib);
  if (both.status == 0) both.status = exp.status;
  return both;
}

}  // namespace

int main(int argc, char** argv) {
  std::string other;
  if (argc > 2 && std::string(argv[1]) == "--vs") {
    other = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: tpd_bench [--vs OTHER] PROGRAM K [WORK_DIR]\n");
    return 64;
  }
  const std::string program = argv[1];
  const long k = std::atol(argv[2]);
  if (k < 1) {
    std::fprintf(stderr, "tpd_bench: K must be a whole number from 1 on\n");
    return 64;
  }
  const bool keep = argc > 3;
  fs::path work = keep ? fs::path(argv[3])
                       : fs::temp_directory_path() / ("tpd-bench-" + std::to_string(getpid()));
  fs::path folder = work / "carpeta", ptemp = work / "PTEMP", scratch = work / "cat";
  fs::remove_all(work);
  fs::create_directories(folder);
  fs::create_directories(ptemp);
  fs::create_directories(scratch);

  tpd::SchoolSize size = tpd::ScaledSchool(k);
  tpd::GenerateSchool(size, folder.u16string(), ptemp.u16string());
  // The generated files go to disk before anything is timed: otherwise the first run that
  // forces its own output to disk also pays for writing back the whole school.
  sync();
  std::vector<fs::path> transfer_files = FilesIn(folder);
  fs::path soluc = ptemp / "SOLUC.DBF";
  long export_rows = 0;
  for (const fs::path& f : transfer_files) export_rows += DataLines(f);

  if (!other.empty()) {
    // Turn about, so that whatever else the machine does falls on both alike.
    Measure best_this, best_other;
    for (int round = 0; round < kSideBySideRounds; ++round) {
      for (const bool is_this : {true, false}) {
        const Measure m = ExportAndImport(is_this ? program : other, folder, ptemp);
        if (m.status != 0) {
          std::fprintf(stderr, "tpd_bench: %s failed (%d)\n", (is_this ? program : other).c_str(),
                       m.status);
          return 1;
        }
        Measure& best = is_this ? best_this : best_other;
        const long peak = std::max(best.peak_kib, m.peak_kib);
        if (round == 0 || m.seconds < best.seconds) best = m;
        best.peak_kib = peak;
      }
    }
    std::printf("K=%ld  export+import: %.3f s (cpu %.3f s, peak %.1f MiB) against %.3f s (cpu %.3f "
                "s, peak %.1f MiB): x%.3f the time (cpu x%.3f)\n",
                k, best_this.seconds, best_this.cpu_seconds, best_this.peak_kib / 1024.0,
                best_other.seconds, best_other.cpu_seconds, best_other.peak_kib / 1024.0,
                best_this.seconds / best_other.seconds,
                best_this.cpu_seconds / best_other.cpu_seconds);
    if (!keep) fs::remove_all(work);
    return 0;
  }

  // The export rebuilds its tables from the same files every time, and the import its file from
  // the same tables: a repeated run does the same work.
  Measure exp = Fastest([&] {
    return RunChild({program, "exportar", "--carpeta", folder.string(), "--ptemp", ptemp.string()});
  });
  Measure imp = Fastest([&] {
    return RunChild({program, "importar", "--carpeta", folder.string(), "--ptemp", ptemp.string()});
  });
  if (exp.status != 0 || imp.status != 0) {
    std::fprintf(stderr, "tpd_bench: the runs failed (export %d, import %d)\n", exp.status,
                 imp.status);
    return 1;
  }

  // The timetable page of the file the import wrote: read back, checked, laid out, written. Every
  // grid shows every period of the day, so the page grows with grids times periods: at K=10 (120
  // periods a day, 2,900 grids) tens of megabytes, at K=100 (720 periods a day, 29,000 grids)
  // gigabytes, which no school has. It is timed up to K=10.
  Measure page;
  long entries = 0;
  double page_mib = 0;
  const bool with_page = k <= 10;
  if (with_page) {
    page = Fastest([&] { return RunChild({program, "horario", "--carpeta", folder.string()}); });
    // 0 or 1: written without or with warnings.
    if (page.status > 1) {
      std::fprintf(stderr, "tpd_bench: horario failed (%d)\n", page.status);
      return 1;
    }
    entries = DataLines(folder / "DRUV_HORARIO.TXT");
    page_mib = fs::file_size(folder / "horario.html") / (1024.0 * 1024.0);
    fs::remove(folder / "horario.html");
  }

  std::vector<fs::path> tables;
  for (const fs::path& f : FilesIn(ptemp)) {
    if (f.filename() != "SOLUC.DBF") tables.push_back(f);
  }
  Measure cat_export = Fastest([&] { return CatBaseline(transfer_files, tables, scratch); });
  std::vector<fs::path> import_inputs = tables;
  import_inputs.push_back(soluc);
  import_inputs.push_back(folder / "druv_asignat.txt");
  Measure cat_import =
      Fastest([&] { return CatBaseline(import_inputs, {folder / "DRUV_HORARIO.TXT"}, scratch); });
  const double cat_seconds = cat_export.seconds + cat_import.seconds;
  const double cat_cpu = cat_export.cpu_seconds + cat_import.cpu_seconds;

  std::printf("K=%ld  export: %ld records in %.3f s (%.0f records/s, cpu %.3f s), peak %.1f MiB\n",
              k, export_rows, exp.seconds, export_rows / exp.seconds, exp.cpu_seconds,
              exp.peak_kib / 1024.0);
  std::printf("K=%ld  import: %ld SOLUC rows in %.3f s (%.0f rows/s, cpu %.3f s), peak %.1f MiB\n",
              k, size.timetable_rows, imp.seconds, size.timetable_rows / imp.seconds,
              imp.cpu_seconds, imp.peak_kib / 1024.0);
  std::printf("K=%ld  cat: %.3f s (cpu %.3f s); (export + import) / cat = %.2f (cpu %.2f)\n", k,
              cat_seconds, cat_cpu, (exp.seconds + imp.seconds) / cat_seconds,
              (exp.cpu_seconds + imp.cpu_seconds) / cat_cpu);
  if (with_page) {
    std::printf("K=%ld  horario: page of %ld entries (%.1f MiB) in %.3f s (cpu %.3f s), peak %.1f MiB\n",
                k, entries, page_mib, page.seconds, page.cpu_seconds, page.peak_kib / 1024.0);
  }
  std::printf("K=%ld  total: %.3f s (cpu %.3f s)\n", k, exp.seconds + imp.seconds,
              exp.cpu_seconds + imp.cpu_seconds);
  if (!keep) fs::remove_all(work);
  return 0;
}
