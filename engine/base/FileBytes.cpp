/*
 * Moves whole files between disk and memory through POSIX descriptors. Both readFileBytes
 * overloads share one template, which opens the path, checks type and size, then reads to the end
 * of the file under the caller's bound. writeFileBytes loops until every byte is taken. A failure
 * returns false with a text in error, which stays untouched on success.
 */
#include "engine/base/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

template <typename Bytes>
bool readInto(const std::filesystem::path& path, Bytes& out, std::string& error, std::size_t maxBytes)
{
    out.clear();
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, so the type check below
    // gets to refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno == ENOENT ? "no such file" : std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = false;
    // Asks about the open descriptor, not the path, so the checks apply to the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    } else if (std::uint64_t(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        out.resize(std::size_t(st.st_size));
        std::size_t got = 0;
        ok = true;
        // The file may change while it is read; never read past the bound.
        for (;;) {
            if (got == out.size()) {
                if (out.size() >= maxBytes) {
                    // It grew past the bound while it was read: refused, not cut short.
                    char more = 0;
                    if (::read(fd, &more, 1) > 0) {
                        error = "larger than " + std::to_string(maxBytes) + " bytes";
                        ok = false;
                    }
                    break;
                }
                // A full buffer does not prove the end of the file, so more room is added until a
                // read returns 0. A 10-byte file grows the buffer to 65546 and is cut back to 10
                // after the loop.
                out.resize(std::min(maxBytes, out.size() + 65536));
            }
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::strerror(errno);
                ok = false;
                break;
            }
            if (n == 0) break;
            got += std::size_t(n);
        }
        out.resize(got);
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

} // namespace

bool readFileBytes(const std::filesystem::path& path, std::string& out, std::string& error,
                   std::size_t maxBytes)
{
    return readInto(path, out, error, maxBytes);
}

bool readFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error,
                   std::size_t maxBytes)
{
    return readInto(path, out, error, maxBytes);
}

bool writeFileBytes(const std::filesystem::path& path, std::string_view bytes, std::string& error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing written";
            ok = false;
            break;
        }
        done += std::size_t(n);
    }
    // close may be the first call to report a delayed write error, so its result counts; an
    // earlier error keeps its own text.
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    return ok;
}

} // namespace engine
