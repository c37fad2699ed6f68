#include "cli/messages.h"

#include "platform/platform.h"

namespace velmorat {
namespace {

const std::string CRLF = "\r\n";
const std::string RULE(62, '-');

const char* const USAGE_LINES[] = {
    "Usage:",
    "   velmorat [-/]<options> <input opt.> <output opt.> <encodings> <filename>",
    "      or",
    "   velmorat [-/][q][ou][pd][smj][01278UWIEMACHJKZ] anyfile.exe",
    "",
    "    Options:",
    "      - q - quiet (no banner)",
    "      - o - show the file offset of every string",
    "      - u - write text as UTF-8 with LF line ends (not UTF-16LE)",
    "    INPUT OPTIONS",
    "      - p - probe first 32 bytes of a file",
    "      - d - dump strings from the whole file",
    "    OUTPUT OPTIONS",
    "      - s - dump strings to standard output (use pipe to save to file)",
    "      - m - dump strings to multiple files (one encoding=one file)",
    "      - j - dump strings to standard output as JSON Lines (UTF-8)",
    "    ENCODINGS",
    "      - 0 - All supported encodings",
    "      - 1 - All Windows ANSI, UTF8, ANSI subset of Uni-LE/Uni-BE",
    "      - 2 - All Windows ANSI encodings",
    "      - 7 - UTF7",
    "      - 8 - UTF8",
    "      - U - Unicode encodings (except utf8/utf7)",
    "      - W - Windows 1250-1258, UTF8, UTF-16LE Basic Latin",
    "      - I - All IBM encodings",
    "      - E - IBM EBCDIC encodings (subset of I)",
    "      - M - MAC encodings",
    "      - A - Arabic encodings",
    "      - C - Cyrillic encodings",
    "      - H - Hebrew encodings",
    "      - J - Japanese encodings",
    "      - K - Korean encodings",
    "      - Z - Chinese encodings",
    "      and <filename> can be of any size.",
    "",
    "Examples:",
    "   velmorat -qps0 anyfile.exe",
    "   velmorat -qds0 anyfile.exe",
    "   velmorat -qpmA anyfile.exe",
    "   velmorat -qdm7 anyfile.exe",
    "   velmorat -q -p -s -I anyfile.exe",
};

}  // namespace

std::string banner_text() {
    return CRLF + RULE + CRLF +
           "  velmorat v0.1 - finds readable text in any file, in 236 encodings" + CRLF + "  " +
           CRLF + RULE + CRLF;
}

std::string usage_text() {
    std::string text = CRLF;
    for (const char* line : USAGE_LINES) text += line + CRLF;
    return text + RULE + CRLF;
}

std::string missing_options_message() {
    return CRLF + "Please provide options and a file name!" + CRLF;
}

std::string cannot_open_message(const std::string& file) {
    return CRLF + CRLF + "Can't open file!" + CRLF + file + CRLF;
}

std::string cannot_read_message(const std::string& file) {
    return "Can't read file!" + CRLF + file + CRLF;
}

std::string cannot_write_file_message(const std::string& file) {
    return "Can't write file!" + CRLF + file + CRLF;
}

std::string cannot_write_stdout_message() { return "Can't write to standard output!" + CRLF; }

std::string damaged_tables_message() {
    return "The tables built into this program are damaged!" + CRLF;
}

std::size_t write_message(const std::string& text) {
    return platform::write_stderr(text.data(), text.size()) == platform::WriteStatus::ok
               ? text.size()
               : 0;
}

}  // namespace velmorat
