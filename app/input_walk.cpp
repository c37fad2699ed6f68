#include "app/input_walk.h"

#include <algorithm>

#include "platform/platform.h"

namespace velmorat {

std::vector<std::string> input_names(const std::vector<std::string>& words) {
    std::vector<std::string> names;
    for (const std::string& word : words) {
        if (word == STANDARD_INPUT_NAME) {
            names.push_back(word);
            continue;
        }
        std::vector<std::string> matches = platform::expand_name(word);
        if (matches.empty()) matches.push_back(word);
        names.insert(names.end(), matches.begin(), matches.end());
    }
    return names;
}

namespace {

struct Level {
    std::string path;
    std::vector<platform::DirectoryEntry> entries;
    std::size_t next = 0;
};

// Reads a directory into a level of the walk, its entries sorted; false when
// it cannot be read.
bool read_level(const std::string& path, std::vector<Level>& levels) {
    Level level{path, {}, 0};
    if (!platform::list_directory(path, level.entries)) return false;
    std::sort(level.entries.begin(), level.entries.end(),
              [](const platform::DirectoryEntry& a, const platform::DirectoryEntry& b) {
                  return a.name < b.name;
              });
    levels.push_back(std::move(level));
    return true;
}

}  // namespace

// Levels on a stack of their own rather than the call stack: a tree can be
// deeper than the stack is tall. No directory stays open while its entries are
// scanned.
void walk_directory(const std::string& directory, const InputVisit& visit) {
    std::vector<Level> levels;
    if (!read_level(directory, levels)) {
        visit.unreadable_directory(directory);
        return;
    }
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.entries.size()) {
            levels.pop_back();
            continue;
        }
        if (!visit.go_on()) return;
        const platform::DirectoryEntry& entry = level.entries[level.next++];
        const std::string path = platform::child_path(level.path, entry.name);
        switch (entry.kind) {
            case platform::EntryKind::file:
            case platform::EntryKind::unresolved:
                visit.scan(path);
                break;
            case platform::EntryKind::directory:
                // The kernel's views of itself (/proc, /sys) hold files
                // without end and links to the run's own output: walked only
                // when named.
                if (platform::is_pseudo_file_system(path)) break;
                // `level` may move once another level is pushed
                if (!read_level(path, levels)) visit.unreadable_directory(path);
                break;
            case platform::EntryKind::linked_directory:
            case platform::EntryKind::special:
                break;
        }
    }
}

}  // namespace velmorat
