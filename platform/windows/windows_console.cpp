#include <windows.h>

#include "platform/platform.h"
#include "platform/windows/wide_text.h"

namespace velmorat::platform {
namespace {

WriteStatus write_std_handle(DWORD which, const void* data, std::size_t size) {
    // Fetched for every write: nothing about the standard handles is cached.
    const HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return WriteStatus::failed;
    return write_file(File{reinterpret_cast<std::intptr_t>(h)}, data, size);
}

// A console, not a file or a pipe (which are FILE_TYPE_DISK or
// FILE_TYPE_PIPE); a character device that is not a console (NUL) has no
// console mode.
bool is_console(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_CHAR) return false;
    DWORD mode = 0;
    return GetConsoleMode(h, &mode) != 0;
}

}  // namespace

WriteStatus write_stdout(const void* data, std::size_t size) {
    return write_std_handle(STD_OUTPUT_HANDLE, data, size);
}

WriteStatus write_stderr(const void* data, std::size_t size) {
    return write_std_handle(STD_ERROR_HANDLE, data, size);
}

bool stdout_is_terminal() { return is_console(STD_OUTPUT_HANDLE); }

bool stderr_is_terminal() { return is_console(STD_ERROR_HANDLE); }

// The console list is in the ANSI code page, as the messages are; a character
// that code page lacks comes out as its default character.
std::string console_text(const std::u16string& text) {
    if (text.empty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, length, out.data(), size, nullptr, nullptr);
    return out;
}

std::string message_text(const std::string& name) {
    const std::wstring wide = wide_of_narrow(name);
    return console_text(std::u16string(wide.begin(), wide.end()));
}

}  // namespace velmorat::platform
