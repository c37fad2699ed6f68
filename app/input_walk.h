// The inputs that the words of the command line name, one after another.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velmorat {

// The name that stands for standard input.
inline constexpr const char* STANDARD_INPUT_NAME = "-";

// Each word's names: the word itself, or where the platform leaves wildcards
// to the program the names that match it; a word that matches nothing stays,
// so that it fails to open under its own name.
std::vector<std::string> input_names(const std::vector<std::string>& words);

struct InputVisit {
    // A name to scan: a file, standard input, or a name that will not open
    // (a link that leads nowhere, an entry that cannot be read), whose scan
    // then tells so.
    std::function<void(const std::string& name)> scan;
    // A directory of the tree that cannot be read.
    std::function<void(const std::string& directory)> unreadable_directory;
    // Asked before each input: false ends the walk.
    std::function<bool()> go_on;
};

// The files of a directory's tree, depth first, the entries of each directory
// in the byte order of their names. Links to directories are not followed, so
// a link that loops back is no trap; pipes, sockets and devices are no files
// to scan and are passed over.
void walk_directory(const std::string& directory, const InputVisit& visit);

}  // namespace velmorat
