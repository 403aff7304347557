// Finding the data folder and joining paths inside it.
#include "app/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/Quote.h"

namespace {

std::string& RootStorage() {
    // Built on the first call, so the root can be used even while other static objects are being
    // set up. Until SetRoot is called, paths start from the working folder.
    static std::string root = ".";
    return root;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    // The error_code form returns false instead of throwing, so an unreadable path counts as no
    // folder.
    return !path.empty() && std::filesystem::is_directory(path, error);
}

} // namespace

std::string CDataFolder::Locate(const std::string& option) {
    if (!option.empty()) {
        return option;
    }
    const char* environment = std::getenv("ZENTROVA_DATA");
    const std::filesystem::path exeDir = ExecutableFolder();
    // An unset variable becomes an empty string, which IsFolder refuses, so the search moves on to
    // the next place.
    const std::vector<std::string> candidates = {environment ? environment : "", (exeDir / "data").string(),
                                                 (exeDir / ".." / "share" / "zentrova").string(),
                                                 (exeDir / ".." / "share" / "games" / "zentrova").string()};
    for (const std::string& candidate : candidates) {
        if (IsFolder(candidate)) {
            return candidate;
        }
    }
    return (exeDir / "data").string();
}

std::string CDataFolder::Unplayable(const std::string& folder, bool namedByOption) {
    std::error_code error;
    if (namedByOption && !IsFolder(folder)) {
        // Asked only once IsFolder has failed, to choose between the two messages.
        const bool missing = !std::filesystem::exists(folder, error);
        return "--data " + CQuote::Path(folder) + (missing ? ": no such folder" : ": not a folder");
    }
    for (const char* part : {"graph", "se", "sound", "Oru", "ceo", "script"}) {
        if (IsFolder(folder + "/" + part)) {
            return std::string();
        }
    }
    return "no game data in " + CQuote::Path(folder);
}

std::string CDataFolder::ExecutableFolder() {
    std::error_code error;
    // On Linux this link names the running program.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error).string() : exe.parent_path().string();
}

void CDataFolder::SetRoot(const std::string& root) {
    RootStorage() = root;
}

// The reference follows later SetRoot calls, so copy the string to keep an old root.
const std::string& CDataFolder::Root() {
    return RootStorage();
}

std::string CDataFolder::Path(const std::string& relative) {
    return RootStorage() + "/" + relative;
}
