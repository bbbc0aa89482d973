// What a dry run of the export (validar) hears from the steps: where each step is in its input
// and what it meets there that the real run passes over without a word, stops at, or loses. The
// real run has no watch; each place where a step would tell one then costs the test of a pointer.
#pragma once

#include <string>
#include <string_view>

namespace tpd {

enum class FindingKind {
  kStops,           // the export would stop here with an error
  kMissingFile,     // an input file is missing (its step's message)
  kPassedOver,      // a record that the export passes over
  kCut,             // a value longer than its table field, cut to the field's width in bytes
  kDuplicate,       // a code that repeats an earlier one
  kNotFound,        // an assignment whose subject or group will not be found
  kNoHours,         // an assignment that no hours record matches, or hours that nothing uses
  kEndBeforeStart,  // a session that ends before it starts
  kShortLine,       // a line too short to reach the fields the export takes from it
};

class ExportWatch {
 public:
  virtual ~ExportWatch() = default;
  // The step is at line `line` (1-based) of the transfer file `file`, or at the file as a whole
  // (0).
  virtual void At(std::u16string_view file, long long line) = 0;
  // What the step meets where it is. Spanish, for the person who fixes the file.
  virtual void Report(FindingKind kind, std::u16string text) = 0;
  // The line of the current file where `key` was first met among `what` in this run, 0 when it is
  // met now for the first time.
  virtual long long FirstMet(std::u16string_view what, std::u16string_view key) = 0;
};

}  // namespace tpd
