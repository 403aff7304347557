// flock on the folder's own descriptor, retried when a signal cuts the wait short.
#include "app/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CFolderLock::CFolderLock(const std::string& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        openError_ = errno;
        return;
    }
    int locked;
    do {
        locked = ::flock(fd_, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    held_ = locked == 0;
}

CFolderLock::~CFolderLock() {
    if (fd_ >= 0) {
        ::close(fd_); // closing the last descriptor lets go of the lock
    }
}
