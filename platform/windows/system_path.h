// A name from the command line in the form the file services take.
#pragma once

#include <string>

namespace velmorat::platform {

// The name in UTF-16; when its full form reaches the old MAX_PATH limit, that
// full form with the "\\?\" prefix (or "\\?\UNC\" for a network name), which
// lifts the limit.
std::wstring system_path(const std::string& name);

}  // namespace velmorat::platform
