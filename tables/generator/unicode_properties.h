// The Unicode character data of the text judge: the committed database
// extract (tables/generator/unicode/) and the frequently used characters of
// the committed CJK mappings, checked and written as one blob.
#pragma once

#include <filesystem>

namespace velmorat::gen {

// Reads UNICODE_DIR/*.txt and the CJK mappings (set_mapping_dir first),
// checks every figure and writes the blob; a failed check stops the build.
void write_unicode_data(const std::filesystem::path& unicode_dir,
                        const std::filesystem::path& output);

}  // namespace velmorat::gen
