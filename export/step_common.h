// What the six export steps share: the paths of their inputs, the report of a missing main input,
// the rebuild of a step's table, and what they tell a dry run's watch. Their record layouts are in
// transfer/record_layouts.h, the rules by which they turn a record into what they store in
// export/record_rules.h, their tables in tables/pelcarin_tables.h.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "export/export_run.h"
#include "export/record_rules.h"
#include "tables/pelcarin_tables.h"
#include "tables/table.h"
#include "transfer/record_layouts.h"

namespace tpd {

// The transfer file `file_name` of the chosen folder (`dirTxt` already ends with the separator).
std::u16string InputPath(const ExportContext& ctx, std::u16string_view file_name);

// File test of a step's main input `file_name`. When the file is missing the step's message is
// shown, the run status becomes -1 and false is returned: the step then leaves its table as it
// was.
bool MainInputPresent(ExportContext& ctx, std::u16string_view file_name,
                      std::u16string_view missing_message);

// Rebuilds the step's table `name` from nothing: creates it with exactly `fields` and opens it
// shared for reading and writing. The new table replaces the old one (and NAME.MDX goes) only
// when the step closes it; a step that ends with an error leaves the old table alone.
void RebuildTable(Table& table, const ExportContext& ctx, std::u16string_view name,
                  std::span<const FieldDef> fields);

// A line of the step's input that is no data record of `record_name`: counted for the run
// summary as header/trailer or any other line; a dry run hears of the other lines.
void CountNonDataLine(const ExportContext& ctx, std::u16string_view table,
                      std::u16string_view record_name, std::u16string_view line);

// Tells a dry run's watch where the step is: line `line` of `file`, or the file as a whole (0).
void WatchAt(const ExportContext& ctx, std::u16string_view file, long long line);

// A dry run hears of a data record too short to reach the `needed` fields, which it then takes
// as empty.
void CheckReach(const ExportContext& ctx, std::u16string_view line,
                std::initializer_list<Column> needed);

// Writes text `value` to `field` (defined as `def`) of the row being made; a dry run hears of a
// value that the field cuts, or that holds characters the code page cannot hold.
void SetTextChecked(const ExportContext& ctx, Table& table, const Table::Field& field,
                    const FieldDef& def, std::u16string_view value);

// «text», as the watch's findings quote values.
std::u16string Quote(std::u16string_view text);

}  // namespace tpd
