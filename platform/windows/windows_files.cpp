/*
 * Carries out the platform layer's file operations with Win32 calls. Names arrive as narrow text,
 * and apart from those given to create_output they pass through system_path on their way to the
 * system; entry names come back through narrow_of_wide. A File carries the HANDLE as an integer,
 * and handle_of and file_of convert between the two. The functions that explain a failure repeat
 * the operation to obtain its error, so their answer describes the moment they run, not the
 * earlier attempt.
 */
#include <windows.h>

#include <cwchar>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/windows/system_path.h"
#include "platform/windows/wide_text.h"

namespace velmorat::platform {
namespace {

HANDLE handle_of(File file) { return reinterpret_cast<HANDLE>(file.handle); }

// CreateFileW reports failure as INVALID_HANDLE_VALUE, not null; here that becomes the default
// File.
File file_of(HANDLE h) {
    return h == INVALID_HANDLE_VALUE ? File{} : File{reinterpret_cast<std::intptr_t>(h)};
}

// One ReadFile or WriteFile moves at most a DWORD's worth.
DWORD chunk_of(std::size_t size) {
    // Capping before the cast matters: a size of exactly 4 GiB would be cut to 0, which
    // read_file's caller would see as the end and write_file as a failure.
    return size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
}

// The system's sentence for an error code, in English where it has one,
// without its full stop.
std::string system_message(DWORD error) {
    char text[512];
    DWORD n =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, sizeof text, nullptr);
    // The English text may not be installed; language 0 lets the system pick one that is.
    if (n == 0)
        n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           error, 0, text, sizeof text, nullptr);
    while (n > 0 &&
           (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == '.' || text[n - 1] == ' '))
        --n;
    // Reached when neither lookup gave text, or when trimming left nothing of it.
    if (n == 0) return "error " + std::to_string(error);
    return std::string(text, n);
}

}  // namespace

// Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open, which is what
// the program wants: a directory is not an input.
File open_input(const std::string& name) {
    const std::wstring wide = system_path(name);
    // Sharing for writing lets a file open that another process still has open for writing, such
    // as a growing log.
    return file_of(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::string open_failure_reason(const std::string& name) {
    const std::wstring wide = system_path(name);
    // Asked first, because opening a directory this way fails with "access denied", which would
    // hide the real reason.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "Is a directory";
    // The same arguments as in open_input, so that the same error comes up.
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return "it opens now";  // it changed since
    }
    return system_message(GetLastError());
}

File standard_input() {
    const HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
    // Null means the process has no standard input; file_of catches only the other failure value.
    return h == nullptr ? File{} : file_of(h);
}

long long read_file(File file, void* buffer, std::size_t size) {
    DWORD n = 0;
    // May return less than was asked for, at most one chunk; 0 is the end of the input.
    if (ReadFile(handle_of(file), buffer, chunk_of(size), &n, nullptr)) return n;
    // the writing end of a pipe went away: that is its end, not an error
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

bool seek_file(File file, std::uint64_t offset) {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    // The type is tested first because a file pointer has no meaning on a pipe or a console.
    return GetFileType(handle_of(file)) == FILE_TYPE_DISK &&
           SetFilePointerEx(handle_of(file), to, nullptr, FILE_BEGIN);
}

File create_output(const std::u16string& name) {
    const auto* wide = reinterpret_cast<const wchar_t*>(name.c_str());
    // CREATE_ALWAYS empties a file that already exists.
    return file_of(CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

WriteStatus write_file(File file, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        DWORD n = 0;
        if (!WriteFile(handle_of(file), p, chunk_of(size), &n, nullptr)) {
            const DWORD error = GetLastError();
            // Either code can come from a pipe whose reader has gone.
            return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ? WriteStatus::closed_pipe
                                                                        : WriteStatus::failed;
        }
        // A success that moved nothing, as a full non-blocking pipe can give, would otherwise
        // repeat forever.
        if (n == 0) return WriteStatus::failed;
        // 2.5 GiB, for example, goes out in at least three passes: 1, 1 and 0.5.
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
    // Pipes and consoles have no size, hence -1.
    if (GetFileType(handle_of(file)) != FILE_TYPE_DISK || !GetFileSizeEx(handle_of(file), &size))
        return -1;
    return size.QuadPart;
}

std::optional<FileId> regular_file_id(File file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || GetFileType(handle_of(file)) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle_of(file), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    // The index is widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1
    // and low 5 give 0x100000005.
    return FileId{info.dwVolumeSerialNumber,
                  (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::optional<FileId> stdout_file_id() {
    const HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return std::nullopt;
    return regular_file_id(File{reinterpret_cast<std::intptr_t>(h)});
}

bool open_file_limit_reached() { return false; }

// Windows has no file systems of the kernel's own among its directories.
bool is_pseudo_file_system(const std::string&) { return false; }

bool name_exists(const std::string& name) {
    // For a symbolic link these are the link's own attributes, so a link whose target is gone
    // still exists here.
    return GetFileAttributesW(system_path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool is_regular_file(const std::string& name) {
    const DWORD attributes = GetFileAttributesW(system_path(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

bool is_directory(const std::string& name) {
    const DWORD attributes = GetFileAttributesW(system_path(name).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too; without the first test a
    // missing name would pass as a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A directory that is a reparse point is a symbolic link or a junction: not
// followed. A file that is one opens as its target does.
bool list_directory(const std::string& name, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    WIN32_FIND_DATAW found{};
    // The "*" is joined on before system_path, so that it counts towards the length that decides
    // on the long form.
    const HANDLE search = FindFirstFileW(system_path(child_path(name, "*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        const std::string entry = narrow_of_wide(found.cFileName, std::wcslen(found.cFileName));
        // In a do-while, continue goes to the condition, so the search still advances.
        if (entry == "." || entry == "..") continue;
        const DWORD a = found.dwFileAttributes;
        const EntryKind kind = (a & FILE_ATTRIBUTE_DIRECTORY) == 0 ? EntryKind::file
                               : (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0
                                   ? EntryKind::linked_directory
                                   : EntryKind::directory;
        entries.push_back({entry, kind});
    } while (FindNextFileW(search, &found));
    // Read before FindClose, which may change the last error. Any other code means the listing
    // broke off: the result is false, with the entries found so far left in place.
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(search);
    return complete;
}

std::string directory_failure_reason(const std::string& name) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(system_path(child_path(name, "*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return system_message(GetLastError());
    FindClose(search);
    return "it opens now";  // it changed since, or failed while being read
}

std::string child_path(const std::string& directory, const std::string& entry) {
    // A bare drive such as "C:" takes no separator: "C:a" is relative to that drive's current
    // directory, while "C:\a" would be in its root.
    if (!directory.empty() && (directory.back() == '\\' || directory.back() == '/' ||
                               (directory.size() == 2 && directory[1] == ':')))
        return directory + entry;
    return directory + '\\' + entry;
}

// Besides the directory separators, the characters Windows keeps out of file
// names.
bool forbidden_in_file_name(char16_t c) {
    return std::u16string_view(u"/\\:*?\"<>|").find(c) != std::u16string_view::npos;
}

}  // namespace velmorat::platform
