// A lock on a folder, taken by every save of the game's own files in it: flock(2) on the folder
// itself, so no lock file is left lying about, and a process that dies lets go of it at once.
#pragma once

#include <string>

class CFolderLock {
public:
    // Waits until no other process holds the folder's lock.
    explicit CFolderLock(const std::string& folder);
    ~CFolderLock();
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    // The open folder, or -1 when it can't be opened (then OpenError() says why, as an errno).
    int Fd() const { return fd_; }
    int OpenError() const { return openError_; }
    // False where the file system keeps no locks (some network shares): saves still work there,
    // but two at once are not kept apart.
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    int openError_ = 0;
    bool held_ = false;
};
