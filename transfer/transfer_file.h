// Reading and writing transfer files.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/replace_file.h"

namespace tpd {

// Line-by-line reading: streaming, one line in memory. Bytes are decoded with the system code
// page; no byte-order mark is looked for. A line ends at LF or CR LF (consumed); a CR not followed
// by LF is dropped and the line goes on; byte 26 (Ctrl-Z) ends the file; other control characters,
// NUL included, are ordinary. The last line needs no line end; an empty file gives no line.
// Others may read the file meanwhile but not write it.
class LineReader {
 public:
  // Throws Error "I/O error %d" (a few errors have texts of their own) when the file cannot be
  // opened.
  explicit LineReader(const std::u16string& path);
  ~LineReader();
  bool AtEnd();               // may read ahead; throws "I/O error %d" on a read failure
  std::u16string ReadLine();  // the next line without its line end; empty at the end
  // The same into `line`, whose memory serves again for line after line.
  void ReadLine(std::u16string& line);
  void Close();               // releases the file; the reader is then at its end

 private:
  void ReadLineInto(std::u16string& line);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Both readers turn running out of memory (a line or a file too large) into Error "Cannot read
// file "%s". Not enough memory".

// Whole-file reading: the file is read to its end and closed. A byte-order mark chooses the
// encoding (EF BB BF UTF-8, strict; FF FE UTF-16LE; FE FF UTF-16BE), else the system code page.
// Lines end at CR LF, CR or LF; a NUL ends the text; a final line end adds no empty line; Ctrl-Z is
// an ordinary character. Errors: "Cannot open file "%s". %s" and "No mapping for the Unicode
// character exists in the target multi-byte code page".
std::vector<std::u16string> ReadWholeFile(const std::u16string& path);
// ReadWholeFile's lines handed to `each` one at a time, so that a large file is never held as a
// list of lines; `each` returns false to stop. A file with a byte-order mark is decoded whole
// before the first line (so one that does not decode gives none); one without is read piece by
// piece, and a read error after some lines stops with the same error.
void ForEachLineOfWholeFile(const std::u16string& path,
                            const std::function<bool(std::u16string_view)>& each);

// Writing convention: every line followed by CR LF, encoded with the system code page, no BOM. The
// lines are kept in memory as the file's bytes, and Commit replaces the file with them in one step
// (platform/replace_file.h); no line added gives an empty file. Nothing touches `path` before
// Commit. On failure the old file stays as it was and Commit throws Error "Cannot create file
// "%s". %s": the path as given, then the system's text for the cause.
class LineWriter {
 public:
  explicit LineWriter(std::u16string path);
  void Add(std::u16string_view line);
  void Commit();

 private:
  std::u16string path_;
  // The bytes in pieces of about a megabyte: the memory grows with the file and is never copied.
  std::vector<std::string> pieces_;
};

}  // namespace tpd
