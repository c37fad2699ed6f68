/*
 * Reports a failed check and ends the process. require is the one exit, and require_count builds a
 * message for it when the two counts differ.
 */
#include "generator_check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace velmorat::gen {

void require(bool ok, std::string_view table, std::string_view what) {
    if (ok) return;
    // A string_view need not end in a null byte, so the length is passed as the precision, which
    // printf takes as an int.
    std::fprintf(stderr, "table generator: %.*s: %.*s\n", static_cast<int>(table.size()),
                 table.data(), static_cast<int>(what.size()), what.data());
    std::exit(1);
}

void require_count(std::string_view table, std::string_view figure, std::size_t expected,
                   std::size_t actual) {
    if (expected == actual) return;
    std::string what = std::string(figure) + ": expected " + std::to_string(expected) + ", got " +
                       std::to_string(actual);
    require(false, table, what);
}

}  // namespace velmorat::gen
