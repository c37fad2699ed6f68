#include "families.h"

namespace velmorat::gen {

std::vector<TableSpec> stateful_tables(const TableSet& /*made*/) { return {}; }

}  // namespace velmorat::gen
