#include <csignal>
#include <cstdlib>

#include "platform/platform.h"

namespace velmorat::platform {
namespace {

// A closed pipe must come back as a failed write (EPIPE), not kill the process
// before it can end the run in order.
[[maybe_unused]] const bool sigpipe_ignored = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}();

}  // namespace

void exit_process(int status) { std::_Exit(status); }

}  // namespace velmorat::platform
