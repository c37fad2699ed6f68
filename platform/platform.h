// The thin OS layer: the command line, files, the standard streams and the
// process exit. Nothing above it includes an OS header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmorat::platform {

// The process command line as one string, program name included; on a
// platform that passes the arguments split, rebuilt from them.
std::string command_line(int argc, char** argv);

// One word after the program name as the process received it, and the bytes
// [start, end) it takes in the text of command_line.
struct ArgumentWord {
    std::string text;
    std::size_t start = 0;
    std::size_t end = 0;
};

// The words after the program name, exactly as the process received them, so
// that a name holding any byte (a double quote too) reaches the program
// whole. Empty where the process receives one string (Windows): its words are
// those the program splits.
std::vector<ArgumentWord> argument_words(int argc, char** argv);

// Whether '/' begins an option word as well as '-'. Not on POSIX, where a
// word beginning with '/' is a path.
bool slash_begins_options();

// The names a word of the command line stands for: the word itself, or on
// Windows, whose shell leaves wildcards to the program, the names that match
// a word holding '*' or '?', sorted (none when nothing matches).
std::vector<std::string> expand_name(const std::string& word);

enum class WriteStatus { ok, closed_pipe, failed };

WriteStatus write_stdout(const void* data, std::size_t size);
WriteStatus write_stderr(const void* data, std::size_t size);

// An open file; -1 when none.
struct File {
    std::intptr_t handle = -1;
    bool valid() const { return handle != -1; }
};

// Opens an existing file for reading (sharing read and write); a directory or
// a missing file gives an invalid File.
File open_input(const std::string& name);

// Why open_input(name) fails, in the system's words ("No such file or
// directory", "Permission denied", "Is a directory"), looked at anew.
std::string open_failure_reason(const std::string& name);

// The process's standard input, never to be closed.
File standard_input();

// Reads up to size bytes; returns the count (0 at end of file) or -1 on error.
long long read_file(File file, void* buffer, std::size_t size);

// Moves the reading position of a file to `offset` bytes from its start;
// false when that cannot be done (a pipe).
bool seek_file(File file, std::uint64_t offset);

// Creates the file for writing, empty even if one of that name exists.
File create_output(const std::u16string& name);

WriteStatus write_file(File file, const void* data, std::size_t size);

void close_file(File file);

// The size in bytes of an open regular file; -1 for anything else (a pipe, a
// device) or when it cannot be told.
long long file_size(File file);

// Which regular file an open file is (device and inode; on Windows the
// volume and the file index): two opens of one file give the same. None for
// anything but a regular file.
struct FileId {
    std::uint64_t volume = 0, index = 0;
    bool operator==(const FileId&) const = default;
};
std::optional<FileId> regular_file_id(File file);
// The same of standard output.
std::optional<FileId> stdout_file_id();

// Whether the directory is the root of a file system the kernel makes of
// itself (proc, sysfs, debugfs, cgroups and the like), not of files.
bool is_pseudo_file_system(const std::string& directory);

// Whether anything has that name (a link to nothing has none).
bool name_exists(const std::string& name);

// Whether the name is that of a regular file (a link to one included): not a
// directory, a pipe or a device, which may block or never end.
bool is_regular_file(const std::string& name);

// Whether the name is that of a directory (a link to one included).
bool is_directory(const std::string& name);

enum class EntryKind {
    file,              // a regular file, or a link to one
    directory,         // a directory that is no link
    linked_directory,  // a link to a directory: never followed
    special,           // a pipe, a socket or a device: nothing to scan
    unresolved,        // a link whose target cannot be reached
};

struct DirectoryEntry {
    std::string name;  // within the directory
    EntryKind kind;
};

// The entries of a directory, "." and ".." left out, in no particular order;
// false when the directory cannot be read.
bool list_directory(const std::string& name, std::vector<DirectoryEntry>& entries);

// Why list_directory(name) fails, in the system's words, looked at anew.
std::string directory_failure_reason(const std::string& name);

// The name of an entry of the directory `directory`.
std::string child_path(const std::string& directory, const std::string& entry);

// Raises the limit on open files as far as the system lets a process raise
// it on its own (the soft limit to the hard one), for the files of "m".
void raise_open_file_limit();

// Whether a file could not be created because the process (or the system)
// has as many files open as it may.
bool open_file_limit_reached();

// Whether the standard stream is a terminal (on Windows: a console).
bool stdout_is_terminal();
bool stderr_is_terminal();

// Text of a file name as the console shows it (UTF-8 on POSIX).
std::string console_text(const std::u16string& text);

// A name taken from the command line as messages show it: unchanged on
// POSIX; in the ANSI code page on Windows, whose command line is read wide.
std::string message_text(const std::string& name);

// Whether a character cannot stand in a file name on this platform.
bool forbidden_in_file_name(char16_t c);

[[noreturn]] void exit_process(int status);

// From here on a fault that nothing handles (an access violation, an illegal
// instruction) ends the process with a non-zero status, never as if it had
// succeeded. On POSIX the signal's own end does that. On Windows the process
// writes what faulted and where on standard error and ends with the
// exception's code as its status, as Windows does without a debugger (under
// Wine, whose debugger would otherwise take over, the parent sees its low
// byte: 5 for an access violation).
void report_crashes();

}  // namespace velmorat::platform
