// The export run dry over the transfer files of a folder: the same six steps, with the tables
// they make kept in memory (a table the dry run does not make is read from the table folder, as
// the real run would), writing nothing, and listing what would stop the run or lose data without
// a word. The steps tell what they meet through their watch (export/export_watch.h).
#pragma once

#include <string>
#include <vector>

#include "export/export_watch.h"

namespace tpd {

struct Finding {
  std::u16string file;  // the file name as the export asks for it
  long long line = 0;   // 1-based; 0 for the file as a whole
  FindingKind kind = FindingKind::kStops;
  std::u16string text;  // Spanish, for the person who fixes the file
};

struct Validation {
  std::vector<Finding> findings;  // in file order, then line order
  bool main_file_missing = false;  // the run would end with estado -1
  bool stops = false;              // the run would stop with an error
};

// `dirTxt` is the folder followed by the path separator, as the export run composes its paths;
// `table_folder` is where the export would write, read only for a table whose step does not run
// (its file is missing) and that a later step reads. Where the export would stop, the dry run
// lists why and goes on with the next step.
Validation ValidateTransferFiles(const std::u16string& dirTxt, const std::u16string& table_folder);

// One line per finding ("archivo:línea: texto", or "archivo: texto" for a whole file), then the
// count of each kind that occurred and a closing verdict.
std::vector<std::u16string> ValidationLines(const Validation& v);

// 0: the export would complete with estado 1; 1: it would complete with a main file missing;
// 2: it would stop with an error.
int ValidationExitStatus(const Validation& v);

}  // namespace tpd
