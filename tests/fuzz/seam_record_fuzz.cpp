// Seam records on arbitrary bytes: the join reads them from files anyone
// can write. Reading must never crash, and what it accepts must write out
// and read back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/seam_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<velmorat::SeamRecord> seam = velmorat::parse_seam(text);
    if (!seam) return 0;
    const std::string once = velmorat::format_seam(*seam);
    const std::optional<velmorat::SeamRecord> again = velmorat::parse_seam(once);
    if (!again || velmorat::format_seam(*again) != once) std::abort();
    return 0;
}
