/*
 * Exposes the embedded model text as a view between two external symbols, without copying it.
 */
#include "tables/technical_model_data.h"

extern "C" const char velmorat_technical_model[];
extern "C" const char velmorat_technical_model_end[];

namespace velmorat {

std::string_view technical_model_text() {
    // Length comes from the symbols' distance, so zero bytes inside the text would not cut it
    // short.
    return {velmorat_technical_model,
            static_cast<std::size_t>(velmorat_technical_model_end - velmorat_technical_model)};
}

}  // namespace velmorat
