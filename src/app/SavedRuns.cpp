// The best run's score is read back from its own final-score line, so nothing else needs keeping;
// a game's own file is named by the moment its game ended, so names sort as the games came.
#include "app/SavedRuns.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "app/AtomicFile.h"
#include "app/Language.h"
#include "app/Replay.h"
#include "app/UserFolders.h"

namespace {

constexpr size_t kStemLength = 15; // 20241219-171205
// Two digits at most, as IsGameFile accepts: a file ending in "-100" would not count as a game's
// own, and Prune would pass it by.
constexpr int kMaxSameSecond = 99;

bool Digits(const std::string& text, size_t from, size_t count) {
    // Tested first so that the iterators below never go past the end of a short name.
    if (from + count > text.size()) {
        return false;
    }
    return std::all_of(text.begin() + static_cast<long>(from), text.begin() + static_cast<long>(from + count),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The number after the stem: 1 for the first game of its second, 2 for "-2", and so on.
int SameSecondNumber(const std::string& name) {
    // The name must have passed IsGameFile. In "20241219-171205-12.rep" the dot is at 18, so two
    // characters are read from 16, giving 12.
    const size_t dot = name.size() - 4;
    return dot == kStemLength ? 1 : std::stoi(name.substr(kStemLength + 1, dot - kStemLength - 1));
}

// Newest first.
bool Newer(const std::string& a, const std::string& b) {
    const int stems = a.compare(0, kStemLength, b, 0, kStemLength);
    // The numbers are compared as numbers, since as text "-9" would come out newer than "-10".
    return stems != 0 ? stems > 0 : SameSecondNumber(a) > SameSecondNumber(b);
}

std::time_t EndedByName(const std::string& name) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 20241219 gives 124 and 11.
    local.tm_year = std::stoi(name.substr(0, 4)) - 1900;
    local.tm_mon = std::stoi(name.substr(4, 2)) - 1;
    local.tm_mday = std::stoi(name.substr(6, 2));
    local.tm_hour = std::stoi(name.substr(9, 2));
    local.tm_min = std::stoi(name.substr(11, 2));
    local.tm_sec = std::stoi(name.substr(13, 2));
    // A negative value has mktime work out whether daylight saving applied at that local time.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::time_t WrittenAt(const std::filesystem::path& path) {
    struct stat status {};
    // A file whose time can't be read gets 0, which puts it among the oldest in the list.
    return ::stat(path.c_str(), &status) == 0 ? status.st_mtime : 0;
}

CSavedRun Describe(const std::filesystem::path& path, const std::optional<std::string>& text) {
    CSavedRun run;
    run.Name = path.filename().string();
    run.Path = path.string();
    // A game's own file goes by its name, so copying or touching it doesn't move it in the list.
    run.Ended = CSavedRuns::IsGameFile(run.Name) ? EndedByName(run.Name) : WrittenAt(path);
    // Name, path and time are filled in by now, so a run that can't be read or parsed still has
    // its place in the list and can be deleted.
    if (!text) {
        run.Problem = Tr("cannot be read");
        return run;
    }
    CReplay replay;
    std::string error;
    if (!replay.Parse(*text, run.Name, error)) {
        run.Problem = CSavedRuns::WhyNotPlayable(*text, run.Name, error);
        return run;
    }
    run.Score = replay.FinalScore();
    run.Reached = replay.FinalReach().value_or("");
    // The last frame the replay speaks of times its frame time: 3600 frames at 0.0168 s make 60.48
    // s.
    run.Seconds = static_cast<double>(replay.LastFrame()) * static_cast<double>(replay.FrameTime());
    return run;
}

} // namespace

CSavedRuns CSavedRuns::InUserFolder() {
    const std::string user = CUserFolders::Data();
    // An empty folder stays empty instead of becoming "/replays" at the root; Keep and Add refuse
    // to work with it.
    return CSavedRuns(user.empty() ? std::string() : user + "/replays");
}

std::string CSavedRuns::StemFor(const std::string& date) {
    // 2024-12-19T17:12:05
    if (date.size() != 19 || !Digits(date, 0, 4) || !Digits(date, 5, 2) || !Digits(date, 8, 2) ||
        !Digits(date, 11, 2) || !Digits(date, 14, 2) || !Digits(date, 17, 2)) {
        return std::string();
    }
    return date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2) + "-" + date.substr(11, 2) +
           date.substr(14, 2) + date.substr(17, 2);
}

bool CSavedRuns::IsGameFile(const std::string& name) {
    // The length is tested first: the shortest name is 19 characters, and the positions read after
    // it rely on that.
    if (name.size() < kStemLength + 4 || name.compare(name.size() - 4, 4, ".rep") != 0 ||
        !Digits(name, 0, 8) || name[8] != '-' || !Digits(name, 9, 6)) {
        return false;
    }
    // What stands between the stem and ".rep": 0 characters for a plain name, 2 for "-2", 3 for
    // "-12". A number starting with 0, as in "-02", is refused.
    const size_t rest = name.size() - 4 - kStemLength;
    return rest == 0 || (rest >= 2 && rest <= 3 && name[kStemLength] == '-' &&
                         Digits(name, kStemLength + 1, rest - 1) && name[kStemLength + 1] != '0');
}

// The best run is merged like the high score: read again at the moment of saving, so a better run
// that another copy of the game saved meanwhile stays.
bool CSavedRuns::Keep(const std::string& replayText, int score, std::string* error) const {
    if (folder_.empty()) {
        *error = "no folder for saved runs (neither XDG_DATA_HOME nor HOME is set)";
        return false;
    }
    std::error_code made;
    // The error code isn't looked at, because a folder that can't be made shows up as a failed
    // write just below, with its reason.
    std::filesystem::create_directories(folder_, made);
    std::string why;
    // Written before the best run is looked at, so the last game is on disk even when updating
    // best.rep fails.
    if (!CAtomicFile::Write(LastPath(), replayText, &why)) {
        *error = why;
        return false;
    }
    const auto keepTheBetter = [&](const std::optional<std::string>& best) -> std::optional<std::string> {
        if (best && !Beats(score, *best)) {
            return std::nullopt;
        }
        return replayText;
    };
    if (!CAtomicFile::Merge(BestPath(), keepTheBetter, &why)) {
        *error = why;
        return false;
    }
    return true;
}

// A name is taken under the folder's lock, so two copies of the game ending games in one second
// keep both.
bool CSavedRuns::Add(const std::string& replayText, const std::string& date, std::string* name,
                     std::string* error) const {
    const std::string stem = StemFor(date);
    if (folder_.empty() || stem.empty()) {
        *error = folder_.empty() ? "no folder for saved runs (neither XDG_DATA_HOME nor HOME is set)"
                                 : "no date for the game's replay";
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(folder_, made);
    // Tries the plain name, then -2, -3 and so on: the third game of one second finds two names
    // taken and gets "-3".
    for (int number = 1; number <= kMaxSameSecond; ++number) {
        const std::string candidate =
            stem + (number == 1 ? std::string() : "-" + std::to_string(number)) + ".rep";
        // Set from inside the callback, because a Merge that leaves an existing file alone is not
        // reported as a failure.
        bool taken = false;
        const auto onlyIfFree = [&](const std::optional<std::string>& current) -> std::optional<std::string> {
            taken = current.has_value();
            return taken ? std::nullopt : std::optional<std::string>(replayText);
        };
        std::string why;
        // A failure here ends the search, as it is no sign that the name is taken.
        if (!CAtomicFile::Merge(folder_ + "/" + candidate, onlyIfFree, &why)) {
            *error = why;
            return false;
        }
        if (!taken) {
            *name = candidate;
            return true;
        }
    }
    *error = folder_ + ": every name for a game of " + date + " is taken";
    return false;
}

void CSavedRuns::Prune(const std::set<std::string>& kept) const {
    std::error_code error;
    std::vector<std::string> games;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        if (IsGameFile(name) && entry.is_regular_file(error)) {
            // Names are gathered before anything is removed, so the folder doesn't change while it
            // is being read.
            games.push_back(name);
        }
    }
    std::sort(games.begin(), games.end(), Newer);
    // Files in `kept` don't use up the quota of the newest. With 25 games, those at 20 to 24 are
    // candidates, and if one of them is in `kept`, 21 files remain.
    for (size_t i = kNewestKept; i < games.size(); ++i) {
        if (kept.count(games[i]) == 0) {
            std::filesystem::remove(std::filesystem::path(folder_) / games[i], error);
        }
    }
}

std::vector<CSavedRun> CSavedRuns::List() const {
    std::map<std::string, std::optional<std::string>> texts; // by name, in name order
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".rep") == 0 &&
            entry.is_regular_file(error)) {
            std::optional<std::string> text;
            texts[name] = CAtomicFile::Read(entry.path().string(), &text) ? text : std::nullopt;
        }
    }
    // All the games' texts are gathered before any run is described, since last.rep or best.rep
    // may match any one of them.
    std::set<std::string> gamesTexts;
    for (const auto& [name, text] : texts) {
        if (IsGameFile(name) && text) {
            gamesTexts.insert(*text);
        }
    }
    std::vector<CSavedRun> runs;
    for (const auto& [name, text] : texts) {
        // Compared by whole content. An unreadable last.rep or best.rep is never taken for a copy,
        // so it is listed with its problem.
        const bool copy = (name == "last.rep" || name == "best.rep") && text && gamesTexts.count(*text) != 0;
        if (!copy) {
            runs.push_back(Describe(std::filesystem::path(folder_) / name, text));
        }
    }
    std::stable_sort(runs.begin(), runs.end(), [](const CSavedRun& a, const CSavedRun& b) {
        return a.Ended != b.Ended ? a.Ended > b.Ended : a.Name > b.Name;
    });
    return runs;
}

// One line a player can read: another version's replay said as such, else where the file is
// damaged and how, without the file's name, which the screen shows already.
std::string CSavedRuns::WhyNotPlayable(const std::string& text, const std::string& name,
                                       const std::string& error) {
    std::istringstream in(text);
    std::string magic, version;
    in >> magic >> version;
    // Each test guards the next: only digits reach std::stoi, and a version longer than nine
    // digits counts as another version without being converted, where it could overflow an int.
    const bool otherVersion =
        magic == "zentrova-replay" && !version.empty() &&
        std::all_of(version.begin(), version.end(), [](unsigned char c) { return std::isdigit(c) != 0; }) &&
        (version.size() > 9 || std::stoi(version) < CReplay::kFirstVersion ||
         std::stoi(version) > CReplay::kVersion);
    if (otherVersion) {
        return Tr("made by another version of the game (replay version %s)", {version.substr(0, 9)});
    }
    // With the name "best.rep", an error "best.rep:7: why" is cut to "7: why", which completes the
    // sentence below. An error that doesn't start with the name is used whole.
    const std::string prefix = name + ":";
    const std::string what =
        error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size()) : error;
    return Tr("damaged at line %s", {what});
}

bool CSavedRuns::Remove(const std::string& name, std::string* error) const {
    const std::string path = folder_ + "/" + name;
    // The name is tested before unlink runs, so one with a slash or a leading dot deletes nothing
    // and removal stays inside the folder.
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.' ||
        ::unlink(path.c_str()) != 0) {
        *error = path + ": cannot be deleted (" +
                 std::strerror(name.empty() || name.find('/') != std::string::npos ? EINVAL : errno) + ")";
        return false;
    }
    return true;
}

// A best run that can't be read, or says no score, is no best run: the new one takes its place.
bool CSavedRuns::Beats(int score, const std::string& bestText) {
    CReplay best;
    std::string ignored;
    if (!best.Parse(bestText, "best.rep", ignored) || !best.FinalScore().has_value()) {
        return true;
    }
    // Strictly greater, so a run that only equals the best score leaves the earlier one in place.
    return score > *best.FinalScore();
}
