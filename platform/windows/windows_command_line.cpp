#include <windows.h>

#include <cwchar>

#include "platform/platform.h"
#include "platform/windows/wide_text.h"

namespace velmorat::platform {

// The process's own command line, exactly as the caller wrote it: the parser
// splits it and handles its quotes itself, so the C runtime's split argv is
// not used. Read wide, so that a file name outside the ANSI code page still
// names its file (see wide_text.cpp for the narrow form).
std::string command_line(int, char**) {
    const wchar_t* line = GetCommandLineW();
    return line ? narrow_of_wide(line, std::wcslen(line)) : std::string();
}

std::vector<ArgumentWord> argument_words(int, char**) { return {}; }

bool slash_begins_options() { return true; }

}  // namespace velmorat::platform
