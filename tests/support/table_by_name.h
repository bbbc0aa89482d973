// Tests reach a table's fields by name, a value or two at a time: each call here finds the field
// afresh, as the program finds its fields once and then uses them row after row.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "tables/table.h"

namespace tpd::test {

inline std::u16string AsText(const Table& t, std::u16string_view field) {
  return t.AsText(t.FieldNamed(field));
}
inline std::int32_t AsInteger(const Table& t, std::u16string_view field) {
  return t.AsInteger(t.FieldNamed(field));
}
inline double AsNumber(const Table& t, std::u16string_view field) {
  return t.AsNumber(t.FieldNamed(field));
}
inline void SetText(Table& t, std::u16string_view field, std::u16string_view value) {
  t.SetText(t.FieldNamed(field), value);
}
inline void SetNumber(Table& t, std::u16string_view field, double value) {
  t.SetNumber(t.FieldNamed(field), value);
}
inline void SetLogical(Table& t, std::u16string_view field, bool value) {
  t.SetLogical(t.FieldNamed(field), value);
}
// `fields`: the key's field names joined by ";".
inline bool Locate(Table& t, std::u16string_view fields,
                   std::initializer_list<std::u16string_view> values) {
  std::vector<Table::Field> key;
  for (std::size_t start = 0;;) {
    const std::size_t end = fields.find(u';', start);
    key.push_back(t.FieldNamed(fields.substr(start, end - start)));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return t.Locate(key, values);
}

}  // namespace tpd::test
