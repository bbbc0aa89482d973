#include "transfer/record_layouts.h"

#include "transfer/Clipper.h"

namespace tpd {

std::u16string Cut(std::u16string_view line, const Column& column) {
  return Field(line, column.first, column.width);
}

std::u16string_view CutView(std::u16string_view line, const Column& column) {
  return FieldView(line, column.first, column.width);
}

}  // namespace tpd
