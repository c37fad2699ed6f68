// The generator stops the build on the first figure that does not hold.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmorat::gen {

// Prints "table generator: <table>: <what>" on stderr and exits with status 1
// unless ok holds.
void require(bool ok, std::string_view table, std::string_view what);

// As require, for a count: the message names the figure, its expected and its
// actual value.
void require_count(std::string_view table, std::string_view figure, std::size_t expected,
                   std::size_t actual);

}  // namespace velmorat::gen
