// The environment's say over the byte kernels: VELMORAT_DISPATCH=scalar,
// sse42 or avx2 holds them to that level at most (to compare the levels on
// real input, or to rule the vector kernels out); any other value, or none,
// leaves the level the processor has. The output is the same at every level.
#pragma once

namespace velmorat {

void apply_dispatch_setting();

}  // namespace velmorat
