#include <sys/resource.h>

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

// Many systems start processes with a soft limit far below the hard one (1024,
// or less in a container), too few for the files of "m" beside the input.
void raise_open_file_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    const rlim_t before = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) == 0 || limit.rlim_max != RLIM_INFINITY) return;
    // An unlimited hard limit may be refused as a soft one; a generous finite
    // one does as well.
    constexpr rlim_t GENEROUS = 1 << 16;
    if (before >= GENEROUS) return;
    limit.rlim_cur = GENEROUS;
    (void)::setrlimit(RLIMIT_NOFILE, &limit);
}

void exit_process(int status) { std::_Exit(status); }

// A fault's signal ends the process as killed by it, which its parent sees
// as a failure; core dumps and the sanitizers' reports keep working.
void report_crashes() {}

}  // namespace velmorat::platform
