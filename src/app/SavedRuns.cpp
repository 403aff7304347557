// The best run's score is read back from its own final-score line, so nothing else needs keeping.
#include "app/SavedRuns.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "app/AtomicFile.h"
#include "app/Replay.h"
#include "app/UserFolders.h"

CSavedRuns CSavedRuns::InUserFolder() {
    const std::string user = CUserFolders::Data();
    return CSavedRuns(user.empty() ? std::string() : user + "/replays");
}

// The best run is merged like the high score: read again at the moment of saving, so a better run
// that another copy of the game saved meanwhile stays.
bool CSavedRuns::Keep(const std::string& replayText, int score, std::string* error) const {
    if (folder_.empty()) {
        *error = "no folder for saved runs (neither XDG_DATA_HOME nor HOME is set)";
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(folder_, made);
    std::string why;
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

// A best run that can't be read, or says no score, is no best run: the new one takes its place.
bool CSavedRuns::Beats(int score, const std::string& bestText) {
    CReplay best;
    std::string ignored;
    if (!best.Parse(bestText, "best.rep", ignored) || !best.FinalScore().has_value()) {
        return true;
    }
    return score > *best.FinalScore();
}
