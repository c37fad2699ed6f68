// Every text the program writes for the user, and write_message, which puts
// them on standard error.
#pragma once

#include <cstddef>
#include <string>

#include "cli/long_options.h"

namespace velmorat {

std::string banner_text();
std::string usage_text();
// --help: the usage text with the long options.
std::string help_text();
// --version
std::string version_text();
// --list-encodings: one line per slot, its number, short name, full name and
// group letters separated by tabs; UTF-8, LF line ends.
std::string encoding_list_text();
// After the usage text.
std::string option_error_message(const OptionError& error);
std::string missing_options_message();  // after the usage text
// --range and --join scan one file: given with several inputs.
std::string one_file_message(const std::string& option);
// An option of the text mode given without it.
std::string text_mode_option_message(const std::string& option);  // after the usage text
std::string cannot_open_message(const std::string& file);         // after the usage text
// An input of several that cannot be opened: no usage text.
std::string cannot_open_input_message(const std::string& file);
// An input that cannot be opened in a run with a long option, with the
// system's reason ("No such file or directory"): no usage text.
std::string cannot_open_reason_message(const std::string& file, const std::string& reason);
std::string cannot_read_message(const std::string& file);
// An input that is a file the run writes (standard output's, or one of "m"):
// passed over, as it would be read while it grows.
std::string own_output_message(const std::string& file);
std::string cannot_read_directory_message(const std::string& directory, const std::string& reason);
// Once, before the names of the output files that could not be made.
std::string open_file_limit_message();
std::string cannot_write_file_message(const std::string& file);
std::string cannot_write_stdout_message();
// --range or --join cannot go on: what is wrong.
std::string range_failed_message(const std::string& what);
std::string join_failed_message(const std::string& what);
std::string damaged_tables_message();

// Writes the text to standard error; returns the number of bytes written.
std::size_t write_message(const std::string& text);

}  // namespace velmorat
