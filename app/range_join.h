// --join: the whole file's output from the outputs of its ranges (--range)
// and their seam records. Where a range's start states agree with the end
// of the range before it, its output is copied as it is; where not, the
// join scans that range of the file again from the right states.
#pragma once

#include <string>

#include "cli/settings.h"

namespace velmorat {

// Range k's output is PREFIXk (in file mode a directory holding its files),
// its seam record PREFIXk.seam, for k = 1, 2, ... up to the first missing
// seam record; they are taken in the order of their ranges.
int join_ranges(const Settings& settings, const std::string& file_name);

}  // namespace velmorat
