// key_file.cpp -- hex key text, written once with O_EXCL at mode 0600.
#include "server/core/key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "server/core/crypto.h"

namespace Bastion::Server {
namespace {

// Hands out a secret key kept in a file, making the file on first use. LoadOrCreateKeyFile tries
// an exclusive create, which just one caller can win; the winner writes random hex text, and
// winner and losers alike get the key through Read, so the same checks apply to both. File
// failures come back as text in `error`, with the key left empty.
constexpr std::size_t kKeyBytes = 32;

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) {
        s.pop_back();
    }
    return s;
}

KeyFileResult Read(const std::filesystem::path& path) {
    KeyFileResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        result.error = "cannot open the key file " + path.string() + ": " + std::strerror(errno);
        return result;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the checks concern the very file that is read
    // below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.error = "the key file " + path.string() + " is not a regular file";
        return result;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        result.error =
            "the key file " + path.string() + " is readable or writable by others; chmod 600 it";
        return result;
    }
    std::string text;
    char buffer[512];
    ssize_t n = 0;
    // Stops once 4096 bytes are gathered, so a huge file is not read whole.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 4096) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Drops the newline that LoadOrCreateKeyFile appends; it would otherwise become part of the
    // key.
    text = Trim(text);
    if (text.size() < kKeyBytes * 2) {
        result.error = "the key file " + path.string() + " holds fewer than 32 bytes of key";
        return result;
    }
    result.key = text;  // the text itself is the key: any printable secret of 64+ characters
    return result;
}

}  // namespace

KeyFileResult LoadOrCreateKeyFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno != EEXIST) {
            KeyFileResult result;
            result.error =
                "cannot create the key file " + path.string() + ": " + std::strerror(errno);
            return result;
        }
        // Another instance may be writing it this instant: wait while it is empty.
        for (int attempt = 0; attempt < 50; ++attempt) {
            std::error_code ec;
            // An error ends the wait too, and Read then reports it. 50 rounds of 20 ms make about
            // one second at most.
            if (std::filesystem::file_size(path, ec) > 0 || ec) {
                break;
            }
            ::usleep(20000);
        }
        return Read(path);
    }
    const std::string text = Crypto::Hex(Crypto::RandomBytes(kKeyBytes)) + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // A file that may be incomplete is removed, so that a later start can create it anew.
    if (!written || !synced) {
        ::unlink(path.c_str());
        KeyFileResult result;
        result.error = "cannot write the key file " + path.string();
        return result;
    }
    KeyFileResult result = Read(path);
    result.created = true;
    return result;
}

}  // namespace Bastion::Server
