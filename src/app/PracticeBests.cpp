// Reading, merging and replacing the practice bests. The reader is strict: a file it can't read
// whole is damaged, and is not written over with a table that lost what it held until a score
// comes that is worth keeping anyway.
#include "app/PracticeBests.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "app/AtomicFile.h"
#include "app/DataFolder.h"
#include "app/UserFolders.h"

namespace {

const char* const kMagic = "zentrova-practice";

bool Exists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool ParseNumber(const std::string& word, long long* out) {
    if (word.empty() || word.size() > 10 || word[0] < '0' || word[0] > '9') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value > INT_MAX) {
        return false;
    }
    *out = value;
    return true;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

} // namespace

CPracticeBests::CPracticeBests(std::string primaryPath, std::string fallbackPath)
    : primaryPath_(std::move(primaryPath)), fallbackPath_(std::move(fallbackPath)) {}

CPracticeBests CPracticeBests::InDataFolder() {
    const std::string userFolder = CUserFolders::Data();
    return CPracticeBests(CDataFolder::Path("script/practice.dat"),
                          userFolder.empty() ? std::string() : userFolder + "/practice.dat");
}

const std::string& CPracticeBests::ActivePath() const {
    return Exists(fallbackPath_) ? fallbackPath_ : primaryPath_;
}

std::map<int, int> CPracticeBests::Read(std::string* problem) const {
    std::map<int, int> bests;
    Load(&bests, problem);
    return bests;
}

CPracticeBests::State CPracticeBests::Load(std::map<int, int>* bests, std::string* problem) const {
    bests->clear();
    const std::string& path = ActivePath();
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) {
        return State::Missing;
    }
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || std::filesystem::is_directory(path, error) || !std::getline(in, line)) {
        *problem = path + ": cannot be read; the practice bests start again";
        return State::Damaged;
    }
    const std::vector<std::string> header = Words(line);
    long long version = 0;
    if (header.size() != 2 || header[0] != kMagic || !ParseNumber(header[1], &version)) {
        *problem = path + ": not a practice file; the practice bests start again";
        return State::Damaged;
    }
    if (version != kVersion) {
        *problem = path + ": written by a newer game (version " + header[1] + "); it is left as it is";
        return State::Newer;
    }
    for (int lineNo = 2; std::getline(in, line); ++lineNo) {
        const std::vector<std::string> words = Words(line);
        if (words.empty()) {
            continue;
        }
        long long clock = 0, score = 0;
        if (words.size() != 2 || !ParseNumber(words[0], &clock) || !ParseNumber(words[1], &score) ||
            bests->count(static_cast<int>(clock)) != 0) {
            bests->clear();
            *problem = path + ":" + std::to_string(lineNo) + ": damaged; the practice bests start again";
            return State::Damaged;
        }
        (*bests)[static_cast<int>(clock)] = static_cast<int>(score);
    }
    return State::Read;
}

bool CPracticeBests::Keep(int clock, int score, std::string* problem, std::string* error) const {
    std::map<int, int> bests;
    if (Load(&bests, problem) == State::Newer) {
        return true;
    }
    const auto best = bests.find(clock);
    if (score <= (best == bests.end() ? 0 : best->second)) {
        return true;
    }
    bests[clock] = score;
    return Write(bests, error);
}

// As the high score: the per-user copy once it exists, else the data folder, else a new per-user
// copy.
bool CPracticeBests::Write(const std::map<int, int>& bests, std::string* error) const {
    std::string text = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    for (const auto& [clock, score] : bests) {
        text += std::to_string(clock) + " " + std::to_string(score) + "\n";
    }
    if (Exists(fallbackPath_)) {
        return CAtomicFile::Write(fallbackPath_, text, error);
    }
    if (!primaryPath_.empty() && CAtomicFile::Write(primaryPath_, text, error)) {
        return true;
    }
    if (fallbackPath_.empty()) {
        if (primaryPath_.empty()) {
            *error = "there is no place for it";
        }
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(fallbackPath_).parent_path(), made);
    std::string fallbackError;
    if (CAtomicFile::Write(fallbackPath_, text, &fallbackError)) {
        return true;
    }
    if (primaryPath_.empty()) {
        *error = fallbackError;
    }
    return false;
}
