#include "platform/windows/system_path.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace velmorat::platform {
namespace {

// Directories are held to MAX_PATH less room for an 8.3 name, files to
// MAX_PATH with its terminator: the lower of the two for both.
constexpr std::size_t LONGEST_PLAIN = MAX_PATH - 12;

}  // namespace

std::wstring system_path(const std::string& name) {
    std::wstring wide = wide_of_narrow(name);
    if (wide.rfind(LR"(\\?\)", 0) == 0) return wide;
    // A short name can still be long once the current directory is before it.
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0 || size - 1 < LONGEST_PLAIN) return wide;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return wide;
    full.resize(length);
    if (full.rfind(LR"(\\.\)", 0) == 0) return wide;  // a device keeps its own form
    if (full.rfind(LR"(\\)", 0) == 0) return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}

}  // namespace velmorat::platform
