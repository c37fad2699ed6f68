#include "families.h"

namespace velmorat::gen {

std::vector<TableSpec> single_byte_tables() { return {}; }

}  // namespace velmorat::gen
