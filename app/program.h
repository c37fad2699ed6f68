// The program from its command line to its exit status.
#pragma once

#include <cstddef>
#include <string>

namespace velmorat {

// Exit statuses: 0 success; 1 the input cannot be opened or read, a write
// failed, or the tables built into the program cannot be read; 2 modes or the
// file name are missing, or a long option is wrong.
constexpr int EXIT_OK = 0;
constexpr int EXIT_IO_ERROR = 1;
constexpr int EXIT_USAGE = 2;

int run_program(std::string command_line, bool slash_prefix, std::size_t read_size);

}  // namespace velmorat
