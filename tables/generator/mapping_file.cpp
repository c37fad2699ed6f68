#include "mapping_file.h"

#include <fstream>

#include "generator_check.h"

namespace velmorat::gen {
namespace {

std::filesystem::path g_mapping_dir = ".";

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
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
        for (std::size_t i = 0; i < tab; i += 2) {
            const int hi = hex_digit(line[i]);
            const int lo = hex_digit(line[i + 1]);
            require(hi >= 0 && lo >= 0, name, "bad byte in " + where);
            entry.bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        }
        std::uint32_t cp = 0;
        require(tab + 1 < line.size(), name, "missing code point in " + where);
        for (std::size_t i = tab + 1; i < line.size(); ++i) {
            const int d = hex_digit(line[i]);
            require(d >= 0, name, "bad code point in " + where);
            cp = cp * 16 + static_cast<std::uint32_t>(d);
        }
        entry.code_point = cp;
        mapping.push_back(std::move(entry));
    }
    return mapping;
}

}  // namespace velmorat::gen
