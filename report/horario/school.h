// What the DRUV files of a folder tell the timetable page: the names of the codes, the times of
// the periods and the weekly hours the export plans. Each file is optional; what a missing file
// would tell is unknown, never taken as empty.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/error.h"

namespace tpd {

// Hashes a text and the views of one alike, so that a map keyed by texts is searched by a view.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view text) const {
    return std::hash<std::u16string_view>{}(text);
  }
};
template <typename Value>
using ByText = std::unordered_map<std::u16string, Value, TextHash, std::equal_to<>>;

// The codes of one transfer file and the name of each (its first record's).
struct CodeNames {
  bool present = false;  // the file is in the folder
  ByText<std::u16string> names;

  bool Knows(std::u16string_view code) const { return names.find(code) != names.end(); }
  // False only when the file is there and lacks the code.
  bool Unknown(std::u16string_view code) const { return present && !Knows(code); }
  std::u16string_view NameOf(std::u16string_view code) const;
};

// A period of the sessions file: its day letter and its start and end as hh:mm.
struct Session {
  std::u16string day, start, end;
};

// Weekly hours of a subject for a group, as the export writes them into ASIGT.
struct Planned {
  std::u16string group, subject, suffix;
  double hours = 0;
};

struct School {
  CodeNames teachers, groups, rooms;
  CodeNames tasks;         // the task codes of the activities, with the activity's name
  CodeNames subjects;      // by DRUV code, the name of its first record
  CodeNames subject_keys;  // by SubjectKey: the subjects with their suffixes
  bool sessions_present = false;
  ByText<Session> sessions;                     // by period code
  std::optional<std::vector<Planned>> planned;  // none when the export could not plan
  std::u16string plan_missing;                  // why, for the page
};

// A subject and its suffix as one key.
std::u16string SubjectKey(std::u16string_view subject, std::u16string_view suffix);

// The Error of a file that was there and could not be read, naming it and saying why.
Error CannotRead(const std::u16string& path, const Error& why);

// Reads the DRUV files of `dirTxt` (the folder followed by the path separator) that are there.
// A file that is there but cannot be read stops with an Error naming it. `table_folder` is where
// the export would find the tables of an earlier run, for a file that is missing.
School ReadSchool(const std::u16string& dirTxt, const std::u16string& table_folder);

// The ASIGT rows the export would write from the files of `dirTxt`, from the export run dry (its
// tables in memory, nothing written); none, with the reason in `why`, when the export would not
// get as far as the weekly hours.
std::optional<std::vector<Planned>> PlannedHours(const std::u16string& dirTxt,
                                                 const std::u16string& table_folder,
                                                 std::u16string& why);

}  // namespace tpd
