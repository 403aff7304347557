// Folder lock, reading the file again, a temporary of our own (mkostemp), fsync, rename, fsync of
// the folder.
#include "app/AtomicFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/FolderLock.h"

namespace {

constexpr size_t kUniqueLetters = 6; // mkostemp's XXXXXX

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

bool Fail(const std::string& path, const char* what, int why, std::string* error) {
    if (error != nullptr) {
        *error = path + ": cannot be " + what + " (" + std::strerror(why) + ")";
    }
    return false;
}

// The file's bytes; nullopt in *bytes when there is no file. False (errno set) when it is there
// but can't be read; anything but a plain file (a folder, a pipe that would wait for a writer) is
// not read.
bool ReadCurrent(const std::string& path, std::optional<std::string>* bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) {
            bytes->reset();
            return true;
        }
        return false;
    }
    struct stat status {};
    const bool statted = ::fstat(fd, &status) == 0;
    if (!statted || !S_ISREG(status.st_mode)) {
        const int why = !statted ? errno : (S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
        ::close(fd);
        errno = why;
        return false;
    }
    std::string text;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int why = errno;
            ::close(fd);
            errno = why;
            return false;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    *bytes = std::move(text);
    return true;
}

bool IsTemporaryName(const std::string& prefix, const std::string& name) {
    if (name.size() != prefix.size() + kUniqueLetters || name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}

// Only called under the folder's lock: every save holds it while its temporary file exists, so a
// temporary file seen now is one a killed process left behind.
void RemoveLeftovers(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = NameOf(CAtomicFile::TemporaryPrefix(path));
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(listing)) {
        if (IsTemporaryName(prefix, entry->d_name)) {
            leftovers.push_back(folder + "/" + entry->d_name);
        }
    }
    ::closedir(listing);
    for (const std::string& leftover : leftovers) {
        ::unlink(leftover.c_str());
    }
}

// The bytes into a new temporary file, flushed, then renamed over the file; the folder is flushed
// after. errno says why when it fails, and the temporary file is gone.
bool Replace(const std::string& path, const std::string& bytes, int folderFd) {
    std::string temporary = CAtomicFile::TemporaryPrefix(path) + std::string(kUniqueLetters, 'X');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool done = ::fchmod(fd, 0644) == 0 && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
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
        errno = why;
        return false;
    }
    // A rename is a change to the folder: until the folder is flushed, a power cut can undo it.
    if (folderFd >= 0) {
        ::fsync(folderFd);
    }
    return true;
}

} // namespace

std::string CAtomicFile::TemporaryPrefix(const std::string& path) {
    return path + ".tmp-";
}

bool CAtomicFile::Read(const std::string& path, std::optional<std::string>* bytes) {
    return ReadCurrent(path, bytes);
}

bool CAtomicFile::Write(const std::string& path, const std::string& bytes, std::string* error) {
    return Save(path, nullptr, &bytes, error);
}

bool CAtomicFile::Merge(const std::string& path, const Merger& merge, std::string* error) {
    return Save(path, &merge, nullptr, error);
}

// With a merger the file is read again first; without one `bytes` is written as it is.
bool CAtomicFile::Save(const std::string& path, const Merger* merge, const std::string* bytes,
                       std::string* error) {
    const CFolderLock lock(FolderOf(path));
    if (lock.Fd() < 0) {
        return Fail(path, "written", lock.OpenError(), error);
    }
    if (lock.Held()) {
        RemoveLeftovers(path);
    }
    std::optional<std::string> merged;
    if (merge != nullptr) {
        std::optional<std::string> current;
        if (!ReadCurrent(path, &current)) {
            return Fail(path, "read", errno, error);
        }
        merged = (*merge)(current);
    } else {
        merged = *bytes;
    }
    if (!merged) {
        return true;
    }
    if (!Replace(path, *merged, lock.Fd())) {
        return Fail(path, "written", errno, error);
    }
    return true;
}
