#include <windows.h>

#include "platform/platform.h"

namespace velmorat::platform {

void exit_process(int status) { ExitProcess(static_cast<UINT>(status)); }

}  // namespace velmorat::platform
