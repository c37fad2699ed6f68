/*
 * Builds a one-line summary of a scan's options, such as "jo min=8 records=1,2" for JSON with
 * offsets.
 */
#include "app/output_options.h"

namespace velmorat {

std::string output_options_text(const Settings& settings, const std::vector<int>& records) {
    // Multi-file mode wins over JSON when both are set.
    std::string text = settings.multi_file_mode ? "m" : settings.json_mode ? "j" : "s";
    if (settings.offsets) text += 'o';
    if (settings.utf8) text += 'u';
    if (settings.best)
        text += " best";
    else if (settings.text_mode)
        text += " text";
    // A length left unset is written as 0.
    text += " min=" + std::to_string(settings.min_length);
    text += " records=";
    for (std::size_t i = 0; i < records.size(); ++i)
        text += (i ? "," : "") + std::to_string(records[i]);
    return text;
}

}  // namespace velmorat
