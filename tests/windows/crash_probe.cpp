// Faults on purpose once the crash report is set up as velmorat sets it up at
// its start: velmorat_windows_test.exe checks that the fault ends the process
// with a message and a non-zero status, never as a success.
#include "platform/platform.h"

int main() {
    velmorat::platform::report_crashes();
    int* volatile nowhere = nullptr;  // (read back: no compiler sees the null)
    return *nowhere;
}
