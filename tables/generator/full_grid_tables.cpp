/*
 * Returns an empty list, so this family adds no tables.
 */
#include "families.h"

namespace velmorat::gen {

std::vector<TableSpec> full_grid_tables() { return {}; }

}  // namespace velmorat::gen
