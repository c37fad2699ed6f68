#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "platform/platform.h"
#include "platform/windows/system_path.h"
#include "platform/windows/wide_text.h"

namespace velmorat::platform {
namespace {

// The "\\?\" of a long name is no wildcard.
bool has_wildcard(const std::string& word) {
    const std::size_t from = word.rfind(R"(\\?\)", 0) == 0 ? 4 : 0;
    return word.find_first_of("*?", from) != std::string::npos;
}

}  // namespace

// The system matches the last part of the name only; what comes before it
// stays as the user wrote it, so that the names read like the word.
std::vector<std::string> expand_name(const std::string& word) {
    if (!has_wildcard(word)) return {word};
    const std::size_t cut = word.find_last_of("\\/:");
    const std::string folder = cut == std::string::npos ? std::string() : word.substr(0, cut + 1);
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(system_path(word).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = narrow_of_wide(found.cFileName, std::wcslen(found.cFileName));
        if (name != "." && name != "..") names.push_back(folder + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace velmorat::platform
