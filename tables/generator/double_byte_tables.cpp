#include "families.h"

namespace velmorat::gen {

std::vector<TableSpec> double_byte_tables() { return {}; }

}  // namespace velmorat::gen
