#include <windows.h>

#include <string_view>

#include "platform/platform.h"
#include "platform/windows/wide_text.h"

namespace velmorat::platform {
namespace {

HANDLE handle_of(File file) { return reinterpret_cast<HANDLE>(file.handle); }

File file_of(HANDLE h) {
    return h == INVALID_HANDLE_VALUE ? File{} : File{reinterpret_cast<std::intptr_t>(h)};
}

// One ReadFile or WriteFile moves at most a DWORD's worth.
DWORD chunk_of(std::size_t size) {
    return size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
}

}  // namespace

// Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open, which is what
// the program wants: a directory is not an input.
File open_input(const std::string& name) {
    const std::wstring wide = wide_of_narrow(name);
    return file_of(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

long long read_file(File file, void* buffer, std::size_t size) {
    DWORD n = 0;
    if (ReadFile(handle_of(file), buffer, chunk_of(size), &n, nullptr)) return n;
    // the writing end of a pipe went away: that is its end, not an error
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

bool seek_file(File file, std::uint64_t offset) {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return GetFileType(handle_of(file)) == FILE_TYPE_DISK &&
           SetFilePointerEx(handle_of(file), to, nullptr, FILE_BEGIN);
}

File create_output(const std::u16string& name) {
    const auto* wide = reinterpret_cast<const wchar_t*>(name.c_str());
    return file_of(CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

WriteStatus write_file(File file, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        DWORD n = 0;
        if (!WriteFile(handle_of(file), p, chunk_of(size), &n, nullptr)) {
            const DWORD error = GetLastError();
            return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ? WriteStatus::closed_pipe
                                                                        : WriteStatus::failed;
        }
        if (n == 0) return WriteStatus::failed;
        p += n;
        size -= n;
    }
    return WriteStatus::ok;
}

void close_file(File file) {
    if (file.valid()) CloseHandle(handle_of(file));
}

long long file_size(File file) {
    LARGE_INTEGER size{};
    if (GetFileType(handle_of(file)) != FILE_TYPE_DISK || !GetFileSizeEx(handle_of(file), &size))
        return -1;
    return size.QuadPart;
}

// Besides the directory separators, the characters Windows keeps out of file
// names.
bool forbidden_in_file_name(char16_t c) {
    return std::u16string_view(u"/\\:*?\"<>|").find(c) != std::u16string_view::npos;
}

}  // namespace velmorat::platform
