#include "app/program.h"
#include "app/scanner.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    velmorat::platform::exit_process(
        velmorat::run_program(velmorat::platform::command_line(argc, argv),
                              velmorat::platform::slash_begins_options(), velmorat::CHUNK_SIZE));
}
