#include "base/clock.h"

#include <ctime>

namespace tpd {

LocalDateTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  // One thread: the standard library's shared result is ours until the next call.
  const std::tm* local = std::localtime(&now);
  if (local == nullptr) return {1980, 1, 1, 0, 0};  // a clock the library cannot place
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min};
}

}  // namespace tpd
