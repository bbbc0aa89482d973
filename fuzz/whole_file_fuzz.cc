// Whole-file reading of a file on disk: every byte-order mark route, the strict UTF-8 decoder, the
// UTF-16 decoders and the cutting of lines as the bytes come in a read at a time. The lines must be
// those of the whole text decoded at once and then cut; the file is read as it is, and again after
// a first line that puts the end of the first read inside the input, where the input chooses.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "fuzz/fuzz_support.h"
#include "platform/codepage.h"
#include "transfer/transfer_file.h"

namespace {

using Lines = std::vector<std::u16string>;

// What the readers take at a time from a file without a mark.
constexpr std::size_t kReadSize = 64 * 1024;

// The lines of a file of these bytes, decoded whole and then cut; nullopt when it does not decode.
std::optional<Lines> Expected(std::string_view bytes) {
  std::u16string text;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    if (!tpd::DecodeUtf8Strict(bytes.substr(3), text)) return std::nullopt;
  } else if (bytes.starts_with("\xFF\xFE")) {
    text = tpd::DecodeUtf16(bytes.substr(2), false);
  } else if (bytes.starts_with("\xFE\xFF")) {
    text = tpd::DecodeUtf16(bytes.substr(2), true);
  } else {
    text = tpd::DecodeAnsi(bytes);
  }
  text = text.substr(0, text.find(u'\0'));
  Lines lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Reads `bytes` back from a file; traps unless they give the expected lines, or fail to decode
// exactly when they should.
void ReadAsExpected(const std::filesystem::path& path, std::string_view bytes) {
  tpd::WriteFile(path, bytes);
  const std::optional<Lines> expected = Expected(bytes);
  try {
    const Lines lines = tpd::ReadWholeFile(path.u16string());
    if (!expected || lines != *expected) __builtin_trap();
  } catch (const tpd::Error&) {
    // Invalid UTF-8 after its mark is refused with the system's text, and nothing else is.
    if (expected) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = tpd::Bytes(data, size);
  const std::filesystem::path path = tpd::ScratchFolder() / "druv_sesiones.txt";
  ReadAsExpected(path, bytes);

  // The input's first `in_first` bytes in the first read, the rest in the next.
  const std::size_t in_first = size == 0 ? 0 : data[0] % (size + 1);
  const std::string first_line(kReadSize - in_first - 1, 'x');
  ReadAsExpected(path, first_line + "\n" + std::string(bytes));
  return 0;
}
