#include <windows.h>

#include <cstdint>

#include "platform/platform.h"

namespace velmorat::platform {

// Handles of files opened with CreateFile have no per-process limit worth the
// name; only the C runtime's descriptors do, and the program uses none.
void raise_open_file_limit() {}

void exit_process(int status) { ExitProcess(static_cast<UINT>(status)); }

namespace {

// Writes `value` as `digits` hexadecimal digits at `out`.
char* put_hex(char* out, std::uint64_t value, int digits) {
    for (int d = digits - 1; d >= 0; --d) *out++ = "0123456789ABCDEF"[(value >> (4 * d)) & 0xF];
    return out;
}

// The heap or a stack may be what is damaged: nothing here allocates.
LONG WINAPI report_crash(EXCEPTION_POINTERS* fault) {
    const EXCEPTION_RECORD& record = *fault->ExceptionRecord;
    char text[96];
    char* at = text;
    const auto put = [&](const char* s) {
        while (*s) *at++ = *s++;
    };
    put("velmorat crashed: exception 0x");
    at = put_hex(at, record.ExceptionCode, 8);
    put(" at 0x");
    at = put_hex(at, reinterpret_cast<std::uintptr_t>(record.ExceptionAddress), 16);
    put("\r\n");
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(at - text), &written,
              nullptr);
    const UINT status = record.ExceptionCode != 0 ? record.ExceptionCode : 1;
    TerminateProcess(GetCurrentProcess(), status);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void report_crashes() {
    // No dialog box that waits for a click: the process ends at once.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(report_crash);
}

}  // namespace velmorat::platform
