/*
 * Builds the texts the program shows: banner, usage, help, version, encoding list and the failure
 * messages. The functions return strings and print nothing, apart from write_message, which sends
 * a finished text to standard error; so the caller chooses the stream and the moment. Lines end in
 * CRLF on every platform, except in the encoding list, which uses LF. Usage and help share their
 * tables of lines, so a change to those shows in both.
 */
#include "cli/messages.h"

#include "cli/encoding_names.h"
#include "cli/selection_groups.h"
#include "platform/platform.h"
#include "tables/catalogue.h"

namespace velmorat {
namespace {

// A std::string and not a literal, because two literals can't be joined with +, and many texts
// below start with CRLF + "...".
const std::string CRLF = "\r\n";
// The parentheses matter: RULE(62, '-') is 62 dashes, while braces would make a string of two
// characters, those with the codes 62 and '-'.
const std::string RULE(62, '-');

// Each entry is one line without its end, which lines() adds; an empty entry gives a blank line.
// The option letters are written out by hand, so a change to the letters has to be made here as
// well.
const char* const USAGE_LINES[] = {
    "Usage:",
    "   velmorat [-/]<options> <input opt.> <output opt.> <encodings> <filename>...",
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
    "    INPUTS",
    "      several file names are scanned one after another, each string",
    "      labelled with its file; - is standard input",
    "      and <filename> can be of any size.",
};

// The empty first entry sets the examples off from what comes before them: the inputs in the usage
// text, the long options in the help.
const char* const EXAMPLE_LINES[] = {
    "",
    "Examples:",
    "   velmorat -qps0 anyfile.exe",
    "   velmorat -qds0 anyfile.exe",
    "   velmorat -qpmA anyfile.exe",
    "   velmorat -qdm7 anyfile.exe",
    "   velmorat -q -p -s -I anyfile.exe",
    "   velmorat -qdsu8 a.bin b.bin",
    "   find . -type f -print0 | xargs -0 velmorat -qdj0",
    "   cat x | velmorat -qdsu8 -",
};

// The parameter binds to an array by reference, which keeps its length for the loop. It serves the
// tables of const char* as well as the std::string one in help_text, since adding CRLF gives a
// std::string either way.
std::string lines(const auto& texts) {
    std::string text;
    for (const auto& line : texts) text += line + CRLF;
    return text;
}

// The program's version, as the build names it.
const std::string VERSION = VELMORAT_VERSION;

}  // namespace

std::string banner_text() {
    // The number of encodings is part of the literal, not worked out from the catalogue, so it has
    // to be kept in step by hand.
    return CRLF + RULE + CRLF + "  velmorat v" + VERSION +
           " - finds readable text in any file, in 236 encodings" + CRLF + "  " + CRLF + RULE +
           CRLF;
}

std::string usage_text() { return CRLF + lines(USAGE_LINES) + lines(EXAMPLE_LINES) + RULE + CRLF; }

// The long options are only in the text of --help: the usage text stays as
// scripts know it.
std::string help_text() {
    // Entries are std::string here because one of them puts in MAX_MIN_LENGTH, so that the help
    // follows the limit the parser checks. The defaults, such as 4 characters, are plain text and
    // follow nothing.
    const std::string long_options[] = {
        "    LONG OPTIONS (words of their own, before the file name)",
        "      --help             this text, on standard output",
        "      --version          the version, on standard output",
        "      --list-encodings   every encoding, one line each on standard output:",
        "                         slot, short name, full name, group letters",
        "                         (separated by tabs; UTF-8)",
        "      --min-length=N     strings of at least N characters, N from 1 to " +
            std::to_string(MAX_MIN_LENGTH) + " (default 4)",
        "      --encodings=LIST   also select these encodings: short names (any case)",
        "                         or slot numbers, separated by commas",
        "      --text             text mode: only strings that read as human text,",
        "                         trimmed of junk at their edges, each with a score",
        "                         (default minimum 4 characters)",
        "      --best             text mode with one string per byte range: the most",
        "                         plausible encoding wins, the others that read the",
        "                         same text are counted with it",
        "      --also             with --text or --best, JSON: the list of the other",
        "                         encodings that read each string alike (\"alike\" is",
        "                         their count)",
        "      --min-score=P      with --text or --best: strings of a score of P or",
        "                         more (0 to 1; default: the text mode's own)",
        "      --recursive        a directory among the inputs: every file in its",
        "                         tree (links to directories are not followed)",
        "      --threads=N        use at most N threads (default: one per core)",
        "      --range=START:END  only the output of file bytes START to END (decimal",
        "                         or 0x hex; END empty: the end of the file)",
        "      --seam=FILE        with --range: write the range's seam record to FILE",
        "      --join=PREFIX      join the ranges' outputs PREFIX1, PREFIX2, ... and",
        "                         their seam records PREFIX1.seam, ... into the whole",
        "      --plan=N           print N ranges that tile the file, one per line",
    };
    // Printed straight after EXAMPLE_LINES without a heading, so they carry on that list; kept
    // apart from it so that the usage text doesn't show them.
    const char* const long_examples[] = {
        "   velmorat -qds --encodings=utf-8,koi8-r,40 anyfile.exe",
        "   velmorat -qdsu8 --min-length=8 anyfile.exe",
        "   velmorat --best -qdsu0 anyfile.exe",
        "   velmorat --recursive -qdj0 extracted/",
        "   velmorat --list-encodings",
        "   velmorat --plan=8 disk.img | parallel \"velmorat --range={} --seam=part{#}.seam",
        "      -qdj0 disk.img > part{#}\" && velmorat --join=part -qdj0 disk.img",
    };
    return CRLF + lines(USAGE_LINES) + lines(long_options) + lines(EXAMPLE_LINES) +
           lines(long_examples) + RULE + CRLF;
}

std::string version_text() { return "velmorat " + VERSION + CRLF; }

// One line per slot, in slot order, with four fields between tabs. A slot without a full name
// leaves the third field empty but keeps its tabs, so the group letters are still the fourth field
// for a script that splits the line.
std::string encoding_list_text() {
    std::string text;
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        text += std::to_string(slot) + '\t' + slot_short_name(slot) + '\t' + slot_full_name(slot) +
                '\t' + group_letters_of(slot) + '\n';
    return text;
}

std::string option_error_message(const OptionError& e) {
    std::string text;
    switch (e.problem) {
        case OptionProblem::none:
            // Returns before the line ends are put around the text, so that no error gives an
            // empty string and not two blank lines.
            return {};
        case OptionProblem::unknown_option:
            text = "Unknown option: " + e.option;
            break;
        case OptionProblem::missing_value:
            text = "Option " + e.option + " needs a value after '='";
            break;
        case OptionProblem::unexpected_value:
            text = "Option " + e.option + " takes no value";
            break;
        case OptionProblem::bad_min_length:
            // The limit comes from the same constant that apply_min_length tests, so message and
            // check change together; the messages for --threads and --plan work the same way.
            text = "Bad value for " + e.option + ": " + e.value + " (a whole number from 1 to " +
                   std::to_string(MAX_MIN_LENGTH) + ")";
            break;
        case OptionProblem::unknown_encoding: {
            // Here e.value is the one name that was not found, not the whole list.
            text = "Unknown encoding: " + e.value + " (";
            // A word of digits alone comes without suggestions, since it is a slot number that
            // doesn't exist; the message then gives the valid numbers, which end at SLOT_COUNT - 1
            // because slots count from 0.
            if (e.closest.empty()) {
                text += "slots are numbered 0 to " + std::to_string(SLOT_COUNT - 1);
            } else {
                text += "closest: ";
                // The separator goes before each name but the first, so three names a, b and c
                // read "closest: a, b, c".
                for (std::size_t i = 0; i < e.closest.size(); ++i)
                    text += (i ? ", " : "") + e.closest[i];
            }
            text += ")" + CRLF + "velmorat --list-encodings lists them all";
            break;
        }
        case OptionProblem::empty_encoding_name:
            // Here e.value is the whole list, since an empty name has nothing to show:
            // "utf-8,,koi8-r" is printed as it was given.
            text = "Empty encoding name in " + e.option + "=" + e.value;
            break;
        case OptionProblem::bad_threads:
            text = "Bad value for " + e.option + ": " + e.value + " (a whole number from 1 to " +
                   std::to_string(MAX_THREADS) + ")";
            break;
        case OptionProblem::bad_range:
            text = "Bad value for " + e.option + ": " + e.value +
                   " (START:END, decimal or 0x hex, START not after END; END may be empty)";
            break;
        case OptionProblem::bad_plan:
            text = "Bad value for " + e.option + ": " + e.value + " (a whole number from 1 to " +
                   std::to_string(MAX_PLAN_RANGES) + ")";
            break;
        case OptionProblem::bad_min_score:
            text = "Bad value for " + e.option + ": " + e.value + " (a probability from 0 to 1)";
            break;
        case OptionProblem::unknown_letter:
            // e.option is the whole word that held the letter. A file name beginning with - can be
            // taken for option letters, hence the hint: -x.bin written as ./-x.bin no longer
            // begins with one.
            text = "Unknown option letter: " + e.value + " in " + e.option +
                   " (a file name that begins with - is written ./" + e.option + ")";
            break;
    }
    // Every kind but none leaves the switch by break and gets its line ends here, so a new case
    // sets text without them.
    return CRLF + text + CRLF;
}

std::string text_mode_option_message(const std::string& option) {
    return CRLF + option + " is an option of --text and --best!" + CRLF;
}

std::string one_file_message(const std::string& option) {
    return CRLF + option + " takes one file!" + CRLF;
}

std::string missing_options_message() {
    return CRLF + "Please provide options and a file name!" + CRLF;
}

std::string cannot_open_message(const std::string& file) {
    // The wording stays in cannot_open_input_message; this form only puts two line ends before it.
    return CRLF + CRLF + cannot_open_input_message(file);
}

std::string cannot_open_reason_message(const std::string& file, const std::string& reason) {
    // Opens with the same line as cannot_open_input_message, so a change of that wording has to be
    // made in both.
    return "Can't open file!" + CRLF + file + ": " + reason + CRLF;
}

std::string cannot_open_input_message(const std::string& file) {
    return "Can't open file!" + CRLF + file + CRLF;
}

std::string own_output_message(const std::string& file) {
    return "Can't scan file!" + CRLF + file + ": it is the output of this run" + CRLF;
}

std::string cannot_read_directory_message(const std::string& directory, const std::string& reason) {
    return "Can't read directory!" + CRLF + directory + ": " + reason + CRLF;
}

std::string open_file_limit_message() {
    // Names no file, because the limit holds for the whole process and not for one input.
    return "Too many files open: the system allows no more to this program!" + CRLF;
}

std::string cannot_read_message(const std::string& file) {
    return "Can't read file!" + CRLF + file + CRLF;
}

// The name is printed as given; FileFailureMessages passes the console name of an output file.
std::string cannot_write_file_message(const std::string& file) {
    return "Can't write file!" + CRLF + file + CRLF;
}

// Of use only on another stream, such as standard error through write_message, because standard
// output is what failed.
std::string cannot_write_stdout_message() { return "Can't write to standard output!" + CRLF; }

std::string range_failed_message(const std::string& what) {
    // The caller's text completes the line, so it brings no line end of its own.
    return "Can't scan the range: " + what + CRLF;
}

std::string join_failed_message(const std::string& what) { return "Can't join: " + what + CRLF; }

std::string damaged_tables_message() {
    return "The tables built into this program are damaged!" + CRLF;
}

std::size_t write_message(const std::string& text) {
    // All or nothing: any status but ok returns 0, which tells nothing of a text written in part.
    // An empty text returns 0 as well, so 0 proves a failure only for a text that has characters.
    return platform::write_stderr(text.data(), text.size()) == platform::WriteStatus::ok
               ? text.size()
               : 0;
}

}  // namespace velmorat
