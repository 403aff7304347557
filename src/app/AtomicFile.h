// Replacing a file atomically: the bytes go to a temporary file of this process's own beside it,
// are flushed to the disk, the temporary file is renamed over the old one, and the folder is
// flushed so the rename lasts too. A run dying at any moment leaves the old file or the new one,
// whole. Every save holds the folder's lock from reading to renaming, so two processes saving the
// same file never lose each other's work, and a save clears what killed ones left behind.
#pragma once

#include <functional>
#include <optional>
#include <string>

class CAtomicFile {
public:
    // Given the file's bytes as they are now (nullopt when there is no file), gives the bytes to
    // write, or nullopt to leave the file as it is.
    using Merger = std::function<std::optional<std::string>(const std::optional<std::string>& current)>;

    // False (and no temporary file left behind) when the file can't be written whole: the folder
    // can't be written, the disk is full, the file may not grow. *error, when given, then says
    // "PATH: cannot be written (why)".
    static bool Write(const std::string& path, const std::string& bytes, std::string* error = nullptr);
    // Reads the file again and writes what `merge` makes of it, all under the folder's lock: a
    // record kept this way only ever changes as `merge` allows, whatever else saves it meanwhile
    // (the high score, the best run; any file the player must never see lowered or lost). `merge`
    // must not save into the same folder itself: the lock is already held.
    // A file that exists but can't be read is left alone and is a failure ("PATH: cannot be read
    // (why)"), as writing over it blind could lose what it holds.
    static bool Merge(const std::string& path, const Merger& merge, std::string* error = nullptr);
    // The file's bytes as a save would read them: nullopt in *bytes when there is no file; false
    // (errno set) when it is there but can't be read, or is not a plain file.
    static bool Read(const std::string& path, std::optional<std::string>* bytes);
    // Temporary files are named this followed by six letters or digits.
    static std::string TemporaryPrefix(const std::string& path);

private:
    static bool Save(const std::string& path, const Merger* merge, const std::string* bytes,
                     std::string* error);
};
