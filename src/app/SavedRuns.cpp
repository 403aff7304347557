// The best run's score is read back from its own final-score line, so nothing else needs keeping.
#include "app/SavedRuns.h"

#include <filesystem>
#include <system_error>

#include "app/AtomicFile.h"
#include "app/Replay.h"
#include "app/UserFolders.h"

CSavedRuns CSavedRuns::InUserFolder() {
    const std::string user = CUserFolders::Data();
    return CSavedRuns(user.empty() ? std::string() : user + "/replays");
}

bool CSavedRuns::Keep(const std::string& replayText, int score, std::string* error) const {
    if (folder_.empty()) {
        *error = "no folder for saved runs (neither XDG_DATA_HOME nor HOME is set)";
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(folder_, made);
    const bool best = BeatsBest(score);
    if (!CAtomicFile::Write(LastPath(), replayText)) {
        *error = LastPath() + ": cannot be written";
        return false;
    }
    if (best && !CAtomicFile::Write(BestPath(), replayText)) {
        *error = BestPath() + ": cannot be written";
        return false;
    }
    return true;
}

// A best run that can't be read, or says no score, is no best run: the new one takes its place.
bool CSavedRuns::BeatsBest(int score) const {
    CReplay best;
    std::string ignored;
    if (!best.Load(BestPath(), ignored) || !best.FinalScore().has_value()) {
        return true;
    }
    return score > *best.FinalScore();
}
