// Reading and merging the practice bests. The reader is strict: a file it can't read whole is
// damaged, and is not written over with a table that lost what it held until a score comes that
// is worth keeping anyway.
#include "app/PracticeBests.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "app/AtomicFile.h"
#include "app/Words.h"

namespace {

// TextFor writes this word and Parse demands it, so changing it would make the files saved so far
// read as damaged.
const char* const kMagic = "zentrova-practice";

// nullopt when there is no file; an empty text when it is there but can't be read.
std::optional<std::string> TextOf(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) {
        return std::nullopt;
    }
    // The directory test stands beside the stream's own, since opening a directory for reading can
    // succeed on Linux. The empty text returned here makes Parse's first getline fail, which gives
    // Damaged and not Missing.
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path, error)) {
        return std::string();
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The map's order puts the lines in rising order of clock: {600: 5000} becomes the header and then
// "600 5000".
std::string TextFor(const std::map<int, int>& bests) {
    std::string text = std::string(kMagic) + " " + std::to_string(CPracticeBests::kVersion) + "\n";
    for (const auto& [clock, score] : bests) {
        text += std::to_string(clock) + " " + std::to_string(score) + "\n";
    }
    return text;
}

} // namespace

CPracticeBests::CPracticeBests(std::string primaryPath, std::string fallbackPath)
    : places_(std::move(primaryPath), std::move(fallbackPath)) {}

CPracticeBests CPracticeBests::InDataFolder() {
    const CRecordPlaces places = CRecordPlaces::InDataFolder("practice.dat");
    return CPracticeBests(places.Primary(), places.Fallback());
}

// *problem is written only for a damaged or newer file, so the caller's string stays as it was
// otherwise. Even then the table may not be empty, as the data folder's bests are still added.
std::map<int, int> CPracticeBests::Read(std::string* problem) const {
    const std::string path = places_.ActivePath();
    std::map<int, int> bests;
    Parse(path, TextOf(path), &bests, problem);
    AddReadOnlyBests(&bests);
    return bests;
}

CPracticeBests::State CPracticeBests::Parse(const std::string& path, const std::optional<std::string>& text,
                                            std::map<int, int>* bests, std::string* problem) {
    bests->clear();
    if (!text) {
        return State::Missing;
    }
    std::istringstream in(*text);
    std::string line;
    if (!std::getline(in, line)) {
        *problem = path + ": cannot be read; the practice bests start again";
        return State::Damaged;
    }
    const std::vector<std::string> header = CWords::Of(line);
    long long version = 0;
    if (header.size() != 2 || header[0] != kMagic || !CWords::WholeNumber(header[1], 0, INT_MAX, &version)) {
        *problem = path + ": not a practice file; the practice bests start again";
        return State::Damaged;
    }
    // Judged before the table's lines are read, so that another version's layout is not taken for
    // damage.
    if (version != kVersion) {
        *problem = path + ": written by a newer game (version " + header[1] + "); it is left as it is";
        return State::Newer;
    }
    for (int lineNo = 2; std::getline(in, line); ++lineNo) {
        const std::vector<std::string> words = CWords::Of(line);
        if (words.empty()) {
            continue;
        }
        long long clock = 0, score = 0;
        // The count comes first, so that words[1] exists when it is read. The INT_MAX bounds make
        // the casts to int lossless. A clock listed twice is damage too, since nothing tells which
        // score is right.
        if (words.size() != 2 || !CWords::WholeNumber(words[0], 0, INT_MAX, &clock) ||
            !CWords::WholeNumber(words[1], 0, INT_MAX, &score) ||
            bests->count(static_cast<int>(clock)) != 0) {
            bests->clear();
            *problem = path + ":" + std::to_string(lineNo) + ": damaged; the practice bests start again";
            return State::Damaged;
        }
        (*bests)[static_cast<int>(clock)] = static_cast<int>(score);
    }
    return State::Read;
}

// While the data folder can be written, the active file is the primary one and Parse has already
// read it.
void CPracticeBests::AddReadOnlyBests(std::map<int, int>* bests) const {
    if (places_.PrimaryWritable()) {
        return;
    }
    std::map<int, int> readOnly;
    std::string ignored;
    Parse(places_.Primary(), TextOf(places_.Primary()), &readOnly, &ignored);
    // operator[] starts an absent clock at 0. With 600: 5000 in the per-user copy, and 600: 7000
    // and 900: 3000 in the data folder, the table ends with 7000 and 3000.
    for (const auto& [clock, score] : readOnly) {
        (*bests)[clock] = std::max((*bests)[clock], score);
    }
}

bool CPracticeBests::Keep(int clock, int score, std::string* problem, std::string* error) const {
    const std::string path = places_.ActivePath();
    if (path.empty()) {
        *error = places_.Primary().empty() ? std::string("there is no place for it")
                                           : places_.Primary() + ": cannot be written (" +
                                                 std::strerror(places_.PrimaryUnwritable()) + ")";
        return false;
    }
    // Works from the text it is handed, not from an earlier Read, so a score saved meanwhile takes
    // part in the comparison. A missing or damaged file leaves the table empty and the merge goes
    // on.
    const auto merge = [&](const std::optional<std::string>& current) -> std::optional<std::string> {
        std::map<int, int> bests;
        if (Parse(path, current, &bests, problem) == State::Newer) {
            return std::nullopt;
        }
        AddReadOnlyBests(&bests);
        const auto best = bests.find(clock);
        // A point without a best counts as 0, so a score of 0 or less is not stored, and Parse
        // would refuse a negative one. An equal score writes nothing.
        if (score <= (best == bests.end() ? 0 : best->second)) {
            return std::nullopt;
        }
        bests[clock] = score;
        return TextFor(bests);
    };
    // Only the per-user folder is made here. The primary path is active only when its folder
    // already exists.
    if (path != places_.Primary()) {
        std::error_code made;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    }
    return CAtomicFile::Merge(path, merge, error);
}
