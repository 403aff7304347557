// Temporary file, fsync, rename, fsync of the folder.
#include "app/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written == 0) {
            errno = EIO; // a regular file that takes nothing has failed without saying why
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// A rename is a change to the folder: until the folder is flushed, a power cut can undo it.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool Fail(const std::string& path, int why, std::string* error) {
    if (error != nullptr) {
        *error = path + ": cannot be written (" + std::strerror(why) + ")";
    }
    return false;
}

} // namespace

std::string CAtomicFile::TemporaryPath(const std::string& path) {
    return path + ".tmp";
}

bool CAtomicFile::Write(const std::string& path, const std::string& bytes, std::string* error) {
    const std::string temporary = TemporaryPath(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Fail(path, errno, error);
    }
    bool done = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int why = done ? 0 : errno;
    if (::close(fd) != 0 && done) {
        done = false;
        why = errno;
    }
    if (done && std::rename(temporary.c_str(), path.c_str()) != 0) {
        done = false;
        why = errno;
    }
    if (!done) {
        ::unlink(temporary.c_str());
        return Fail(path, why, error);
    }
    SyncFolderOf(path);
    return true;
}
