// Reads the normalised mapping data committed under tables/generator/mappings:
// one "<bytes in hex><TAB><code point in hex>" pair a line, '#' starts a comment.
// Bytes are written as one hex string, two digits a byte ("41", "8140", "81308130").
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmorat::gen {

struct MappingLine {
    std::vector<std::uint8_t> bytes;
    std::uint32_t code_point = 0;
};

using Mapping = std::vector<MappingLine>;

// Directory of the mapping files; set once by the generator's main.
void set_mapping_dir(const std::filesystem::path& dir);

// Reads mappings/<name>.txt; a missing or malformed file stops the build.
Mapping read_mapping(const std::string& name);

}  // namespace velmorat::gen
