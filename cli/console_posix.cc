/*
 * Outside Windows, the arguments are read from argv as UTF-8, and each message is written as UTF-8
 * followed by a newline. A dropped page is reported as shown, without opening anything.
 */
#include <cstdio>

#include "cli/console.h"
#include "base/text.h"

namespace tpd {

std::vector<std::u16string> Arguments(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(FromUtf8(argv[i]));
  return args;
}

namespace {
void Write(std::FILE* stream, std::u16string_view line) {
  std::string bytes = ToUtf8(line);
  bytes += '\n';
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  // Flushed after every line, so lines sent to stdout and stderr appear in the order of the calls.
  std::fflush(stream);
}
}  // namespace

void WriteOut(std::u16string_view line) { Write(stdout, line); }
void WriteErr(std::u16string_view line) { Write(stderr, line); }

bool ShowPage(const std::u16string&) { return true; }
void PauseIfOwnWindow() {}

}  // namespace tpd
