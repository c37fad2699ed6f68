// The options that shape a scan's output, as one line: the parts of a file
// scanned by ranges join only when they were made with the same ones.
#pragma once

#include <string>
#include <vector>

#include "cli/settings.h"

namespace velmorat {

std::string output_options_text(const Settings& settings, const std::vector<int>& records);

}  // namespace velmorat
