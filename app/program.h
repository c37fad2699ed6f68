// The program from its command line to its exit status.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/settings.h"
#include "platform/platform.h"
#include "text/text_options.h"

namespace velmorat {

// Exit statuses: 0 success; 1 an input cannot be opened or read, a write
// failed, or the tables built into the program cannot be read; 2 modes or the
// file name are missing, or a long option is wrong.
constexpr int EXIT_OK = 0;
constexpr int EXIT_IO_ERROR = 1;
constexpr int EXIT_USAGE = 2;

// words: the process's own words after the program name, where it has them
// (platform::argument_words); the inputs are then taken from them verbatim.
int run_program(std::string command_line, const std::vector<platform::ArgumentWord>& words,
                bool slash_prefix, std::size_t read_size);

// The scan of the inputs the words name as the settings ask for it, once the
// command line has given its modes: the raw output, or with text_mode the
// strings of the text mode.
// The text mode the settings ask for; nothing for the raw output.
std::optional<text::TextOptions> text_options_of(const Settings& settings);

int scan_inputs(const Settings& settings, const std::vector<std::string>& words,
                std::size_t read_size, const std::optional<text::TextOptions>& text_mode);

}  // namespace velmorat
