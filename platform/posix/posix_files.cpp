#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace velmorat::platform {
namespace {

std::string utf8_of(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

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

File create_output(const std::u16string& name) {
    const int fd = ::open(utf8_of(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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

std::string console_text(const std::u16string& text) { return utf8_of(text); }

bool forbidden_in_file_name(char16_t c) { return c == u'/'; }

}  // namespace velmorat::platform
