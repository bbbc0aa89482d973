/*
 * Implements the shared test helpers. TempDir makes a uniquely named folder under the system
 * temporary folder and deletes it with its contents on destruction. WriteBytes and ReadBytes
 * handle whole files in binary mode and throw std::runtime_error when the stream fails. SourceDir
 * locates the fixtures' tree.
 */
#include "tests/support/test_support.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tpd::test {

TempDir::TempDir() {
  // One counter serves every TempDir in the process, so two folders made in the same clock tick
  // still get different names; the steady-clock stamp keeps names from different runs apart.
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0;; ++attempt) {
    path_ = std::filesystem::temp_directory_path() /
            ("tpd-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::error_code ec;
    // create_directory returns false when the name is already taken, and the loop then tries the
    // next counter value; after 102 refused names it gives up.
    if (std::filesystem::create_directory(path_, ec)) break;
    if (attempt > 100) throw std::runtime_error("cannot create a temporary folder");
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Owner rights are added back before deleting, so a test that restricted the folder does not
  // stop remove_all. Both calls report through `ec` rather than throwing, because the destructor
  // must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::u16string TempDir::u16() const { return path_.u16string(); }

std::u16string TempDir::operator/(std::string_view name) const {
  return (path_ / std::filesystem::path(FromUtf8(name))).u16string();
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path ToPath(const std::u16string& path) { return std::filesystem::path(path); }

int EntryCount(const std::filesystem::path& dir) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++count;
  return count;
}

std::filesystem::path SourceDir() {
  // TPD_SOURCE_DIR wins when set. Otherwise the root is three levels above this file's
  // compile-time path: tests/support/test_support.cc gives the folder that holds tests/.
  if (const char* dir = std::getenv("TPD_SOURCE_DIR")) return dir;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

}  // namespace tpd::test
