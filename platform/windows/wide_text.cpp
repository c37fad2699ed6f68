#include "platform/windows/wide_text.h"

#include "platform/utf16_to_utf8.h"
#include "platform/utf8_to_utf16.h"

namespace velmorat::platform {

// Windows file names are any sequence of 16-bit units, unpaired surrogates
// included, and the system's own UTF-8 conversion turns those into U+FFFD, so
// a file with such a name could never be opened again. This form keeps every
// unit. Its bytes from 0x80 up only ever stand inside a sequence, so blanks,
// tabs, quotes, '-' and '/' are still the single bytes the parser looks for;
// and removing quotes between two halves of a pair gives back the same units.
std::string narrow_of_wide(const wchar_t* text, std::size_t size) {
    return utf8_of(text, size, LoneSurrogate::keep);
}

std::wstring wide_of_narrow(const std::string& text) { return utf16_of_utf8<wchar_t>(text); }

}  // namespace velmorat::platform
