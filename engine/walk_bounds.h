// Whether a lane state read from outside the engine (a seam record) is one
// the fast engine's walk of a record can stand in: a damaged one must never
// reach the kernels, which index the tables with it unchecked.
#pragma once

#include "engine/lane_state.h"

namespace velmorat {

// The state's row, node and depth lie within the record's tables, and its
// run within the run buffer.
bool walk_in_bounds(int record, const LaneState& state);

}  // namespace velmorat
