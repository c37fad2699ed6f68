/*
 * Hands out the embedded letter model text as a view, without copying it.
 */
#include "tables/letter_model_data.h"

extern "C" const char velmorat_letter_model[];
extern "C" const char velmorat_letter_model_end[];

namespace velmorat {

std::string_view letter_model_text() {
    // The distance between the symbols gives the length, so no terminator is needed.
    return {velmorat_letter_model,
            static_cast<std::size_t>(velmorat_letter_model_end - velmorat_letter_model)};
}

}  // namespace velmorat
