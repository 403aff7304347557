// Reading and merging the top ten. The reader is strict: a file it can't read whole is damaged,
// and is not written over with a table that lost what it held until a game enters anyway.
#include "app/TopTenFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <utility>

#include "app/AtomicFile.h"
#include "app/FinishedGame.h"
#include "app/Language.h"
#include "app/Words.h"

namespace {

// Keeps the table as text that Parse turns into rows and TextFor turns back. Reading and entering
// both go through Parse and then AddReadOnlyRows, so a game is placed in the same table the viewer
// is shown. Enter does this inside the merge callback, on the text handed to it there and not on
// an earlier Read, and PlaceFor relies on the rows being best first by then.
const char* const kMagic = "zentrova-scores";
const char* const kNoReplay = "-";
constexpr int kMaxContinues = 9;

// 2024-12-19T17:12:05
bool IsDate(const std::string& word) {
    const std::string shape = "dddd-dd-ddTdd:dd:dd";
    if (word.size() != shape.size()) {
        return false;
    }
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool fits =
            shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(word[i])) != 0 : word[i] == shape[i];
        if (!fits) {
            return false;
        }
    }
    return true;
}

// A name in the saved runs' folder, never a path: the table is outside input, and a row's replay
// is opened from that folder alone.
bool IsReplayName(const std::string& word) {
    const auto allowed = [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.';
    };
    // The length test asks for at least one character before the ending: "a.rep" passes, ".rep"
    // does not.
    return word.size() > 4 && word.size() <= 64 && word[0] != '.' &&
           std::all_of(word.begin(), word.end(), allowed) && word.compare(word.size() - 4, 4, ".rep") == 0;
}

bool ParseRow(const std::vector<std::string>& words, CTopTenRow* row) {
    long long score = 0, continues = 0;
    // Every word is checked before the row is touched, so a refused line leaves *row as it was.
    if (words.size() != 5 || !CWords::WholeNumber(words[0], 0, INT_MAX, &score) || !IsDate(words[1]) ||
        !CFinishedGame::IsReached(words[2]) || !CWords::WholeNumber(words[3], 0, kMaxContinues, &continues) ||
        (words[4] != kNoReplay && !IsReplayName(words[4]))) {
        return false;
    }
    row->Score = static_cast<int>(score);
    row->Date = words[1];
    row->Reached = words[2];
    row->Continues = static_cast<int>(continues);
    row->Replay = words[4] == kNoReplay ? std::string() : words[4];
    return true;
}

// Best first; of one score, the earlier game first.
bool Above(const CTopTenRow& a, const CTopTenRow& b) {
    // Dates compare as text because their fields have fixed widths and run from year to second,
    // which makes text order time order. Two rows alike in score and date are above neither way,
    // as sorting requires.
    return a.Score != b.Score ? a.Score > b.Score : a.Date < b.Date;
}

} // namespace

bool CTopTenRow::operator==(const CTopTenRow& other) const {
    return Score == other.Score && Date == other.Date && Reached == other.Reached &&
           Continues == other.Continues && Replay == other.Replay;
}

std::string CTopTenRow::ReachedText(const std::string& reached) {
    if (reached == "boss") {
        return Tr("BOSS");
    }
    if (reached == "clear") {
        return Tr("CLEAR");
    }
    return Tr("SECTION %s", {reached});
}

CTopTenFile::CTopTenFile(std::string primaryPath, std::string fallbackPath)
    : places_(std::move(primaryPath), std::move(fallbackPath)) {}

CTopTenFile CTopTenFile::InDataFolder() {
    const CRecordPlaces places = CRecordPlaces::InDataFolder("topten.dat");
    return CTopTenFile(places.Primary(), places.Fallback());
}

std::vector<CTopTenRow> CTopTenFile::Read(std::string* problem) const {
    const std::string path = places_.ActivePath();
    std::vector<CTopTenRow> rows;
    std::optional<std::string> text;
    if (!path.empty() && !CAtomicFile::Read(path, &text)) {
        *problem = path + ": cannot be read (" + std::strerror(errno) + "); the table starts again";
    } else if (!path.empty()) {
        Parse(path, text, &rows, problem);
    }
    // Done even when the active file gave nothing, so games in a read-only data folder still show.
    AddReadOnlyRows(&rows);
    return rows;
}

CTopTenFile::State CTopTenFile::Parse(const std::string& path, const std::optional<std::string>& text,
                                      std::vector<CTopTenRow>* rows, std::string* problem) {
    rows->clear();
    // No text means no file, which is no problem to report: *problem is left alone.
    if (!text) {
        return State::Missing;
    }
    std::istringstream in(*text);
    std::string line;
    const std::vector<std::string> header =
        std::getline(in, line) ? CWords::Of(line) : std::vector<std::string>();
    long long version = 0;
    if (header.size() != 2 || header[0] != kMagic || !CWords::WholeNumber(header[1], 1, INT_MAX, &version)) {
        *problem = path + ": not a table of scores; the table starts again";
        return State::Damaged;
    }
    // Checked before any row is read, since a later version's rows may not have this form. Enter
    // tells this state from Damaged to keep from writing over the file.
    if (version > kVersion) {
        *problem = path + ": written by a newer game (version " + header[1] + "); it is left as it is";
        return State::Newer;
    }
    for (int lineNo = 2; std::getline(in, line); ++lineNo) {
        const std::vector<std::string> words = CWords::Of(line);
        if (words.empty()) {
            continue;
        }
        CTopTenRow row;
        // An eleventh row or a score higher than the one before it means damage as much as an
        // unreadable line does. Equal scores pass, whatever their dates.
        if (!ParseRow(words, &row) || static_cast<int>(rows->size()) == kRows ||
            (!rows->empty() && rows->back().Score < row.Score)) {
            // The good rows read so far go too: the caller gets a whole table or an empty one.
            rows->clear();
            *problem = path + ":" + std::to_string(lineNo) + ": damaged; the table starts again";
            return State::Damaged;
        }
        rows->push_back(row);
    }
    return State::Read;
}

std::string CTopTenFile::TextFor(const std::vector<CTopTenRow>& rows) {
    std::string text = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    for (const CTopTenRow& row : rows) {
        text += std::to_string(row.Score) + " " + row.Date + " " + row.Reached + " " +
                std::to_string(row.Continues) + " " +
                (row.Replay.empty() ? std::string(kNoReplay) : row.Replay) + "\n";
    }
    return text;
}

void CTopTenFile::AddReadOnlyRows(std::vector<CTopTenRow>* rows) const {
    if (places_.PrimaryWritable()) {
        return;
    }
    std::vector<CTopTenRow> readOnly;
    std::optional<std::string> text;
    // What is wrong with the read-only table is dropped, so *problem speaks of the active file
    // alone.
    std::string ignored;
    if (CAtomicFile::Read(places_.Primary(), &text)) {
        Parse(places_.Primary(), text, &readOnly, &ignored);
    }
    for (const CTopTenRow& row : readOnly) {
        // The whole row is compared, so games that an earlier Enter already copied into the
        // per-user table aren't listed twice.
        if (std::find(rows->begin(), rows->end(), row) == rows->end()) {
            rows->push_back(row);
        }
    }
    // The added rows stand at the end until now, and the cut to ten must drop the lowest, so
    // sorting comes first.
    std::stable_sort(rows->begin(), rows->end(), Above);
    if (static_cast<int>(rows->size()) > kRows) {
        rows->resize(kRows);
    }
}

int CTopTenFile::PlaceFor(const std::vector<CTopTenRow>& rows, int score) {
    // Counts scores equal to this one as above it: 700 against 900, 700, 700, 500 has three above
    // and goes fourth. With ten such rows there is no place, hence 0.
    const int above = static_cast<int>(std::count_if(
        rows.begin(), rows.end(), [score](const CTopTenRow& row) { return row.Score >= score; }));
    return above < kRows ? above + 1 : 0;
}

bool CTopTenFile::Enter(const CTopTenRow& game, int* place, std::string* problem, std::string* error) const {
    *place = 0;
    const std::string path = places_.ActivePath();
    if (path.empty()) {
        *error = places_.Primary().empty() ? std::string("there is no place for it")
                                           : places_.Primary() + ": cannot be written (" +
                                                 std::strerror(places_.PrimaryUnwritable()) + ")";
        return false;
    }
    const auto merge = [&](const std::optional<std::string>& current) -> std::optional<std::string> {
        std::vector<CTopTenRow> rows;
        // Only a newer file stops here. A missing or damaged one has left `rows` empty, and the
        // game enters that.
        if (Parse(path, current, &rows, problem) == State::Newer) {
            return std::nullopt;
        }
        AddReadOnlyRows(&rows);
        *place = PlaceFor(rows, game.Score);
        if (*place == 0) {
            return std::nullopt;
        }
        // Places count from 1, so place 1 inserts at the front. As the place is at most 10, the
        // cut below drops the old tenth row and not this game.
        rows.insert(rows.begin() + (*place - 1), game);
        if (static_cast<int>(rows.size()) > kRows) {
            rows.resize(kRows);
        }
        return TextFor(rows);
    };
    // The per-user folder may not exist yet. The error_code form reports a failure without
    // throwing.
    if (path != places_.Primary()) {
        std::error_code made;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    }
    std::string why;
    if (CAtomicFile::Merge(path, merge, &why)) {
        return true;
    }
    // A file that is there but can't be read is left alone, and named as a damaged one is.
    *place = 0;
    *error = why;
    return false;
}
