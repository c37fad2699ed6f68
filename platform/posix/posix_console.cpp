/*
 * Sends both standard streams through write_file, which deals with interrupted, partial and
 * would-block writes, and asks isatty whether a stream is a terminal.
 */
#include <unistd.h>

#include "platform/platform.h"

namespace velmorat::platform {

WriteStatus write_stdout(const void* data, std::size_t size) {
    return write_file(File{STDOUT_FILENO}, data, size);
}

WriteStatus write_stderr(const void* data, std::size_t size) {
    return write_file(File{STDERR_FILENO}, data, size);
}

bool stdout_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool stderr_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace velmorat::platform
