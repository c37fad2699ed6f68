/*
 * Prepares the process, then runs the program and exits with its status. Crash reporting comes
 * first to cover the later steps, and the dispatch level is set before any scan.
 */
#include "app/dispatch_setting.h"
#include "app/program.h"
#include "app/scanner.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    using namespace velmorat;
    platform::report_crashes();
    apply_dispatch_setting();
    platform::raise_open_file_limit();
    platform::exit_process(run_program(platform::command_line(argc, argv),
                                       platform::argument_words(argc, argv),
                                       platform::slash_begins_options(), CHUNK_SIZE));
}
