// Whether the data folder can take a record, asked as the saves themselves will be made.
#include "app/RecordPlaces.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "app/DataFolder.h"
#include "app/UserFolders.h"

CRecordPlaces::CRecordPlaces(std::string primaryPath, std::string fallbackPath)
    : primaryPath_(std::move(primaryPath)), fallbackPath_(std::move(fallbackPath)) {}

CRecordPlaces CRecordPlaces::InDataFolder(const std::string& name) {
    const std::string userFolder = CUserFolders::Data();
    const std::filesystem::path inData = std::filesystem::path("script") / name;
    return CRecordPlaces(CDataFolder::Path(inData.string()),
                         userFolder.empty() ? std::string()
                                            : (std::filesystem::path(userFolder) / name).string());
}

// A folder that isn't there can't be written either: the game never makes one in a data folder.
int CRecordPlaces::PrimaryUnwritable() const {
    if (primaryPath_.empty()) {
        return ENOENT;
    }
    std::filesystem::path folder = std::filesystem::path(primaryPath_).parent_path();
    if (folder.empty()) {
        folder = std::filesystem::path(".");
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return std::filesystem::exists(folder, error) ? ENOTDIR : ENOENT;
    }
    // As the saves themselves will be: by the effective user.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

std::string CRecordPlaces::ActivePath() const {
    return PrimaryWritable() ? primaryPath_ : fallbackPath_;
}
