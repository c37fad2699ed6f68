#include "app/range_plan.h"

namespace velmorat {

std::string plan_text(std::uint64_t file_size, std::uint64_t count) {
    if (count > file_size) count = file_size == 0 ? 1 : file_size;
    std::string text;
    std::uint64_t start = 0;
    for (std::uint64_t k = 1; k <= count; ++k) {
        // k * size / count without overflow for sizes up to 2^64 / count
        const std::uint64_t end = file_size / count * k + file_size % count * k / count;
        text += std::to_string(start) + ":";
        if (k < count) text += std::to_string(end);
        text += "\n";
        start = end;
    }
    return text;
}

}  // namespace velmorat
