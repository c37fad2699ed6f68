// The family rules. Each turns mapping data (or, for Unicode, code point
// ranges) into entry lists with the figures their tables must meet.
#pragma once

#include <vector>

#include "table_spec.h"

namespace velmorat::gen {

std::vector<TableSpec> unicode_tables();
std::vector<TableSpec> single_byte_tables();
std::vector<TableSpec> full_grid_tables();
std::vector<TableSpec> double_byte_tables();
std::vector<TableSpec> taiwan_tables(const TableSet& made);
std::vector<TableSpec> stateful_tables(const TableSet& made);

}  // namespace velmorat::gen
