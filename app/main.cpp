#include "app/dispatch_setting.h"
#include "app/program.h"
#include "app/scanner.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    velmorat::apply_dispatch_setting();
    velmorat::platform::exit_process(
        velmorat::run_program(velmorat::platform::command_line(argc, argv),
                              velmorat::platform::slash_begins_options(), velmorat::CHUNK_SIZE));
}
