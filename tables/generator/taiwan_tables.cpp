#include "families.h"

namespace velmorat::gen {

std::vector<TableSpec> taiwan_tables(const TableSet& /*made*/) { return {}; }

}  // namespace velmorat::gen
