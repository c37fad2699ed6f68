// --range: the part of the whole file's output that belongs to a byte range,
// with its seam record (seam_record.h) for the join.
#pragma once

#include <string>

#include "cli/settings.h"

namespace velmorat {

int scan_range(const Settings& settings, const std::string& file_name);

}  // namespace velmorat
