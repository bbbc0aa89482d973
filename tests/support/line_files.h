// A file written line by line as the program writes its timetable file (LineWriter), for the tests
// that need one written that way: the replacement of a file, its errors, other programs' holds.
#pragma once

#include <string>
#include <vector>

#include "transfer/transfer_file.h"

namespace tpd::test {

inline void WriteLines(const std::u16string& path, const std::vector<std::u16string>& lines) {
  LineWriter writer(path);
  for (const std::u16string& line : lines) writer.Add(line);
  writer.Commit();
}

}  // namespace tpd::test
