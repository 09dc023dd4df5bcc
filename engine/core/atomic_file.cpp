// atomic_file.cpp -- POSIX write, fsync, rename, fsync of the folder.
#include "engine/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Builds the new contents in a sibling file named after the target plus ".tmp" and touches the
// target only in the final rename. Once the temporary is open, a failed write, sync, close or
// rename removes it and returns a message, so the target keeps what it had. The text overload only
// reinterprets its characters as bytes and forwards. The temporary's name is fixed, so two writes
// to the same target must not overlap.
std::string Errno(const std::string& doing, int* errorNumber) {
    if (errorNumber)
        *errorNumber = errno;
    return doing + ": " + std::strerror(errno);
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file,
                                               std::span<const std::uint8_t> bytes, bool durable,
                                               unsigned mode, int* errorNumber) {
    if (errorNumber)
        *errorNumber = 0;
    std::filesystem::path temp = file;
    temp += ".tmp";
    int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    // A leftover temporary keeps its old bits; the new contents get the asked ones.
    if (fd >= 0)
        ::fchmod(fd, static_cast<mode_t>(mode));
    if (fd < 0)
        return Errno("cannot create " + temp.string(), errorNumber);
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than asked, so each round continues after the n bytes already
        // accepted. A signal that arrives before any byte is taken gives EINTR, and the same range
        // is tried again.
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The message is built before close and unlink, because either call may overwrite
            // errno.
            std::string error = Errno("cannot write " + temp.string(), errorNumber);
            ::close(fd);
            ::unlink(temp.c_str());
            return error;
        }
        written += static_cast<std::size_t>(n);
    }
    if (durable && ::fsync(fd) != 0) {
        std::string error = Errno("cannot sync " + temp.string(), errorNumber);
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
    }
    // close can report a delayed write error, so it is checked before the rename makes the
    // contents visible.
    if (::close(fd) != 0) {
        std::string error = Errno("cannot close " + temp.string(), errorNumber);
        ::unlink(temp.c_str());
        return error;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        std::string error = Errno("cannot replace " + file.string(), errorNumber);
        ::unlink(temp.c_str());
        return error;
    }
    // The rename itself is durable only once the folder is synced.
    if (!durable)
        return std::nullopt;
    // A bare name such as "a.txt" has no parent path; its folder is the current one.
    std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // A failure to open or sync the folder is not reported: the new contents are already under the
    // file's name.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file,
                                               std::string_view text, bool durable, unsigned mode) {
    return WriteFileAtomically(file,
                               std::span<const std::uint8_t>(
                                   reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                               durable, mode);
}

}  // namespace engine
