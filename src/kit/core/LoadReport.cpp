// The one-line reports of files that could not be loaded, each file at most once a run.
#include "core/LoadReport.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <unistd.h>

namespace kit::core {
namespace {

namespace fs = std::filesystem;

// True the first time `path` is seen.
bool FirstReport(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> lock(mutex);
    return reported.insert(path).second;
}

std::string WhatIsWrong(const std::string& path, const std::string& kind) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) return "is missing";
    if (!fs::is_regular_file(status)) return "is not a file";
    if (::access(path.c_str(), R_OK) != 0) return "cannot be read";
    if (fs::file_size(path, error) == 0) return "is empty";
    return "is damaged or not " + kind;
}

} // namespace

void ReportUnloadable(const std::string& path, const std::string& kind, const std::string& consequence) {
    if (!FirstReport(path)) return;
    std::fprintf(stderr, "kit: %s %s; %s\n", path.c_str(), WhatIsWrong(path, kind).c_str(),
                 consequence.c_str());
}

void ReportUnusable(const std::string& path, const std::string& what) {
    if (!FirstReport(path)) return;
    std::fprintf(stderr, "kit: %s %s\n", path.c_str(), what.c_str());
}

} // namespace kit::core
