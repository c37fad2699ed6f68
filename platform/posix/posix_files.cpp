#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/platform.h"
#include "platform/utf16_to_utf8.h"

namespace velmorat::platform {
namespace {

bool limit_reached = false;

#if defined(O_PATH)
constexpr int STEP_FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;  // search permission is enough
#else
constexpr int STEP_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// A name as the *at calls take it. The system refuses a name of PATH_MAX bytes
// or more, and a tree can be deeper than that: such a name is reached a stretch
// at a time, each stretch shorter than the limit and ending at a '/', opened as
// a directory from the one before; the rest is left to the call. A short name
// (nearly every one) costs no call of its own.
class ReachedName {
  public:
    explicit ReachedName(const std::string& name) {
        std::size_t start = 0;
        while (name.size() - start >= PATH_MAX) {
            const std::size_t slash = name.rfind('/', start + PATH_MAX - 2);
            if (slash == std::string::npos || slash < start) {
                fail(ENAMETOOLONG);  // one component over the limit
                return;
            }
            const std::string stretch = name.substr(start, slash - start + 1);
            const int next = ::openat(directory_, stretch.c_str(), STEP_FLAGS);
            if (next < 0) {
                fail(errno);
                return;
            }
            close_directory();
            directory_ = next;
            start = slash + 1;
        }
        rest_ = name.substr(start);
        if (rest_.empty()) rest_ = ".";
    }
    ~ReachedName() { close_directory(); }
    ReachedName(const ReachedName&) = delete;
    ReachedName& operator=(const ReachedName&) = delete;

    // False when a stretch could not be opened; errno then says why.
    bool reached() const { return reached_; }
    int directory() const { return directory_; }
    const char* rest() const { return rest_.c_str(); }

  private:
    void fail(int error) {
        close_directory();
        reached_ = false;
        errno = error;
    }
    void close_directory() {
        if (directory_ != AT_FDCWD) ::close(directory_);
        directory_ = AT_FDCWD;
    }

    int directory_ = AT_FDCWD;
    std::string rest_;
    bool reached_ = true;
};

int open_name(const std::string& name, int flags) {
    const ReachedName at(name);
    return at.reached() ? ::openat(at.directory(), at.rest(), flags) : -1;
}

bool stat_name(const std::string& name, struct stat& st, int flags = 0) {
    const ReachedName at(name);
    return at.reached() && ::fstatat(at.directory(), at.rest(), &st, flags) == 0;
}

}  // namespace

File open_input(const std::string& name) {
    const int fd = open_name(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return {};
    }
    return File{fd};
}

std::string open_failure_reason(const std::string& name) {
    struct stat st {};
    if (stat_name(name, st) && S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    const int fd = open_name(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "it opens now";  // it changed since
}

File standard_input() { return File{STDIN_FILENO}; }

long long read_file(File file, void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(file.handle), buffer, size);
        if (n >= 0) return n;
        if (errno != EINTR) return -1;
    }
}

bool seek_file(File file, std::uint64_t offset) {
    return ::lseek(static_cast<int>(file.handle), static_cast<off_t>(offset), SEEK_SET) ==
           static_cast<off_t>(offset);
}

// A name is bytes here: a lone surrogate keeps its own sequence, so that no
// two names made of different units meet in one file.
File create_output(const std::u16string& name) {
    const std::string bytes = utf8_of(name.data(), name.size(), LoneSurrogate::keep);
    const int fd = ::open(bytes.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0) return File{fd};
    if (errno == EMFILE || errno == ENFILE) limit_reached = true;
    return {};
}

WriteStatus write_file(File file, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(static_cast<int>(file.handle), p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // a non-blocking descriptor that is full: wait until the
                // reader takes some, as a blocking write would
                pollfd ready{static_cast<int>(file.handle), POLLOUT, 0};
                // The wait has no time limit. An error or hang-up on the descriptor also ends it,
                // and the next write then reports what happened.
                if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
            }
            return errno == EPIPE ? WriteStatus::closed_pipe : WriteStatus::failed;
        }
        // A write may take only part: if 4 of 10 bytes go out, p moves on by 4 and the loop writes
        // the other 6.
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return WriteStatus::ok;
}

void close_file(File file) {
    if (file.valid()) ::close(static_cast<int>(file.handle));
}

long long file_size(File file) {
    struct stat st {};
    if (::fstat(static_cast<int>(file.handle), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

std::optional<FileId> regular_file_id(File file) {
    struct stat st {};
    if (!file.valid() || ::fstat(static_cast<int>(file.handle), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<FileId> stdout_file_id() { return regular_file_id(File{STDOUT_FILENO}); }

bool open_file_limit_reached() { return limit_reached; }

bool is_pseudo_file_system(const std::string& directory) {
#ifdef __linux__
    const int fd = open_name(directory, STEP_FLAGS);
    if (fd < 0) return false;
    struct statfs fs {};
    const bool told = ::fstatfs(fd, &fs) == 0;
    ::close(fd);
    if (!told) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x9fa0:      // proc
        case 0x62656572:  // sysfs
        case 0x1cd1:      // devpts
        case 0x64626720:  // debugfs
        case 0x74726163:  // tracefs
        case 0x27e0eb:    // cgroup
        case 0x63677270:  // cgroup2
        case 0x73636673:  // securityfs
        case 0x6165676c:  // pstore
        case 0xcafe4a11:  // bpf
        case 0x62656570:  // configfs
        case 0xde5e81e4:  // efivarfs
            return true;
        default:
            return false;
    }
#else
    (void)directory;
    return false;
#endif
}

bool name_exists(const std::string& name) {
    struct stat st {};
    return stat_name(name, st);
}

bool is_regular_file(const std::string& name) {
    struct stat st {};
    return stat_name(name, st) && S_ISREG(st.st_mode);
}

bool is_directory(const std::string& name) {
    struct stat st {};
    return stat_name(name, st) && S_ISDIR(st.st_mode);
}

namespace {

// What an entry of the open directory is, its link (if it is one) followed
// once to see what it points at.
EntryKind kind_of(int directory, const char* entry) {
    struct stat st {};
    if (::fstatat(directory, entry, &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::unresolved;
    const bool link = S_ISLNK(st.st_mode);
    if (link && ::fstatat(directory, entry, &st, 0) != 0) return EntryKind::unresolved;
    if (S_ISDIR(st.st_mode)) return link ? EntryKind::linked_directory : EntryKind::directory;
    return S_ISREG(st.st_mode) ? EntryKind::file : EntryKind::special;
}

}  // namespace

bool list_directory(const std::string& name, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    const int fd = open_name(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        const std::string entry_name = entry->d_name;
        if (entry_name == "." || entry_name == "..") continue;
        entries.push_back({entry_name, kind_of(::dirfd(dir), entry->d_name)});
    }
    const bool complete = errno == 0;
    ::closedir(dir);
    return complete;
}

std::string directory_failure_reason(const std::string& name) {
    const int fd = open_name(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "it opens now";  // it changed since, or failed while being read
}

std::string child_path(const std::string& directory, const std::string& entry) {
    // The root needs this: "/" and "etc" give "/etc", not "//etc".
    if (!directory.empty() && directory.back() == '/') return directory + entry;
    return directory + '/' + entry;
}

// The name as the file has it.
std::string console_text(const std::u16string& text) {
    return utf8_of(text.data(), text.size(), LoneSurrogate::keep);
}

bool forbidden_in_file_name(char16_t c) { return c == u'/'; }

}  // namespace velmorat::platform
