/* For the tests only, preloaded into velmorat: reads of a regular file fail
   with EIO once they reach the offset in VELMORAT_FAIL_READ_AFTER, and a read
   that would cross it stops there, so the failure comes mid-file at a known
   byte. Without the variable, reads are untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

ssize_t read(int fd, void* buffer, size_t count) {
    static ssize_t (*real_read)(int, void*, size_t);
    if (!real_read) real_read = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    const char* limit_text = getenv("VELMORAT_FAIL_READ_AFTER");
    struct stat st;
    if (limit_text && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const off_t limit = (off_t)atoll(limit_text);
        const off_t at = lseek(fd, 0, SEEK_CUR);
        if (at >= limit) {
            errno = EIO;
            return -1;
        }
        if ((off_t)count > limit - at) count = (size_t)(limit - at);
    }
    return real_read(fd, buffer, count);
}
