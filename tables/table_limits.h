// What every decoding table keeps to, for the generator that makes the tables
// and the engines that step them.
#pragma once

#include <cstddef>

namespace velmorat {

// The longest byte sequence of any table: an ISO 2022 designation, a
// two-byte character and the escape back to ASCII. The generator refuses a
// longer one.
constexpr std::size_t MAX_SEQUENCE_LENGTH = 9;

}  // namespace velmorat
