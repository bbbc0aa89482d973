// The local date and time, read where a run stamps what it writes: the timetable file's header and
// trailer, a new table's header. Callers that must be testable take a Clock and are given LocalNow.
#pragma once

#include <functional>

namespace tpd {

struct LocalDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
using Clock = std::function<LocalDateTime()>;

// The machine's local date and time (the standard library's, which on Windows follows the
// system's time zone as the system's own calls do).
LocalDateTime LocalNow();

}  // namespace tpd
