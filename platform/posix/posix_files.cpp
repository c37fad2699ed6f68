#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/utf16_to_utf8.h"

namespace velmorat::platform {
File open_input(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return {};
    }
    return File{fd};
}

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
    return fd < 0 ? File{} : File{fd};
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
                if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
            }
            return errno == EPIPE ? WriteStatus::closed_pipe : WriteStatus::failed;
        }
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

// The name as the file has it.
std::string console_text(const std::u16string& text) {
    return utf8_of(text.data(), text.size(), LoneSurrogate::keep);
}

bool forbidden_in_file_name(char16_t c) { return c == u'/'; }

}  // namespace velmorat::platform
