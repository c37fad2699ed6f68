/*
 * Turns text lines of hexadecimal pairs into a list of byte sequences and code points, in file
 * order. The directory is held in one variable for the whole program, so set_mapping_dir has to
 * run before read_mapping unless the files are in the current directory. Each line loses its
 * comment and trailing spaces before it is split at the first tab, and a rejected line is reported
 * with its path and number.
 */
#include "mapping_file.h"

#include <charconv>
#include <fstream>

#include "generator_check.h"

namespace velmorat::gen {
namespace {

std::filesystem::path g_mapping_dir = ".";

// The whole of [first, last) as one hexadecimal number.
template <class Number>
bool parse_hex(const char* first, const char* last, Number& n) {
    const auto [end, error] = std::from_chars(first, last, n, 16);
    // The end test rejects 4G, which from_chars alone would accept as 4. A value too large for
    // Number sets error instead.
    return error == std::errc{} && end == last;
}

}  // namespace

void set_mapping_dir(const std::filesystem::path& dir) { g_mapping_dir = dir; }

Mapping read_mapping(const std::string& name) {
    const std::filesystem::path path = g_mapping_dir / (name + ".txt");
    std::ifstream in(path);
    require(static_cast<bool>(in), name, "cannot read mapping file " + path.string());
    Mapping mapping;
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty()) continue;
        const auto tab = line.find('\t');
        const std::string where = path.string() + " line " + std::to_string(line_number);
        require(tab != std::string::npos && tab % 2 == 0 && tab > 0, name, "malformed " + where);
        MappingLine entry;
        const char* const text = line.data();
        for (std::size_t i = 0; i < tab; i += 2) {
            std::uint8_t byte = 0;
            require(parse_hex(text + i, text + i + 2, byte), name, "bad byte in " + where);
            entry.bytes.push_back(byte);
        }
        // Trailing tabs are not trimmed, so bytes followed by a bare tab reach this check.
        require(tab + 1 < line.size(), name, "missing code point in " + where);
        require(parse_hex(text + tab + 1, text + line.size(), entry.code_point), name,
                "bad code point in " + where);
        mapping.push_back(std::move(entry));
    }
    return mapping;
}

}  // namespace velmorat::gen
