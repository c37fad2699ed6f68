#include <windows.h>

#include "platform/platform.h"

namespace velmorat::platform {

// Handles of files opened with CreateFile have no per-process limit worth the
// name; only the C runtime's descriptors do, and the program uses none.
void raise_open_file_limit() {}

void exit_process(int status) { ExitProcess(static_cast<UINT>(status)); }

}  // namespace velmorat::platform
