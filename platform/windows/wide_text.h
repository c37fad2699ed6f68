// The Windows layer reads the command line wide and hands the parser one
// narrow string; file names go back to UTF-16 for the file services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmorat::platform {

// UTF-16 to its generalised UTF-8 form (WTF-8): a surrogate pair becomes one
// four-byte sequence, an unpaired surrogate its own three-byte sequence, so
// that every sequence of 16-bit units survives the round trip.
std::string narrow_of_wide(const wchar_t* text, std::size_t size);

// The inverse: each sequence back to the units it came from.
std::wstring wide_of_narrow(const std::string& text);

}  // namespace velmorat::platform
