// Reading replay files: strict, so a damaged or foreign file is refused with its line number
// instead of playing something else than was recorded.
#include "app/Replay.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/FinishedGame.h"
#include "app/Quote.h"
#include "app/Words.h"
#include "kit.h"

namespace {

// Takes the whole word or nothing: "12x" stops at the x and fails, and `out` is untouched on
// failure. The empty word needs its own test, since strtoll would give 0 with `end` at the
// terminator. errno is cleared first because strtoll sets it on overflow but does not reset it on
// success.
bool ParseInt(const std::string& word, long long lo, long long hi, long long& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < lo || value > hi) return false;
    out = value;
    return true;
}

// Sixteen hex digits are exactly 64 bits, so a full-length hash fits without overflow.
bool ParseHash(const std::string& word, uint64_t& out) {
    if (word.size() != 16) return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(word.c_str(), &end, 16);
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

// Below INT_MAX (2147483647), so frames that pass this bound can be cast to int without loss.
constexpr long long kMaxFrame = 1000000000;

} // namespace

bool CReplay::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = CQuote::Path(path) + ": cannot open the replay";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

// Everything optional is cleared first, so one object can read several replays in turn. The
// version and frame time are not, as the two required header lines set them. After a failure the
// object still holds what the lines before the bad one gave, so it must not be played.
bool CReplay::Parse(const std::string& text, const std::string& name, std::string& error) {
    changes.clear();
    checks.clear();
    marks.clear();
    typed.clear();
    lastFrame = 0;
    hiScore.reset();
    finalScore.reset();
    finalReach.reset();
    continues.reset();
    practice.reset();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The text is read in binary, so a file with Windows line ends still carries its '\r'
        // here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string what;
        if (!ParseLine(line, lineNo, what)) {
            error = CQuote::Path(name) + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        }
    }
    if (lineNo < 2) {
        error = CQuote::Path(name) + ":" + std::to_string(lineNo + 1) + ": the replay ends before its header";
        return false;
    }
    return true;
}

// The first two lines are known by their position, the later ones by their first word. Whatever
// matches no keyword must be a key line that starts with its frame number.
bool CReplay::ParseLine(const std::string& line, int lineNo, std::string& what) {
    std::vector<std::string> words = CWords::Of(line);
    if (lineNo == 1) {
        long long number = 0;
        if (words.size() != 2 || words[0] != "zentrova-replay" || !ParseInt(words[1], 0, 1 << 30, number)) {
            what =
                "not a replay (the first line must be \"zentrova-replay " + std::to_string(kVersion) + "\")";
            return false;
        }
        // Kept apart from the test above, so that a real replay of an unsupported version is told
        // from a file that is no replay.
        if (number < kFirstVersion || number > kVersion) {
            what = "replay version " + CQuote::Text(words[1]) +
                   " is not supported (this game reads versions " + std::to_string(kFirstVersion) + " to " +
                   std::to_string(kVersion) + ")";
            return false;
        }
        version = static_cast<int>(number);
        return true;
    }
    if (lineNo == 2) {
        char* end = nullptr;
        float value = words.size() == 2 ? std::strtof(words[1].c_str(), &end) : 0.0f;
        // `end` is set only when there are two words, so the count must be tested before *end is
        // read. strtof accepts "nan", which would slip past both comparisons with value, hence the
        // isfinite test.
        if (words.size() != 2 || words[0] != "frame-time" || *end != '\0' || !std::isfinite(value) ||
            value <= 0.0f || value > 1.0f) {
            what = "the second line must be \"frame-time SECONDS\"";
            return false;
        }
        frameTime = value;
        return true;
    }
    // Blank lines are passed over only from the third line on; one in the header is an error.
    if (words.empty()) return true;

    if (words[0] == "hi-score") return ParseScoreLine(words, hiScore, what);
    if (words[0] == "final-score") return ParseScoreLine(words, finalScore, what);
    if (words[0] == "mark") return ParseMarkLine(words, what);
    if (words[0] == "final-reach") return ParseReachLine(words, what);
    if (words[0] == "continues") return ParseRuleLine(words, 0, 9, continues, what);
    if (words[0] == "practice") return ParseRuleLine(words, 1, 1000, practice, what);
    long long frame = 0;
    if (words[0] == "typed") {
        return ParseTypedLine(line, what);
    }
    if (words[0] == "check") {
        uint64_t hash = 0;
        if (words.size() != 3 || !ParseInt(words[1], 0, kMaxFrame, frame) || !ParseHash(words[2], hash)) {
            what = "a check line must be \"check FRAME HASH\" with a 16-digit hex hash";
            return false;
        }
        // Checks need not come in order, and a second one for the same frame replaces the first.
        // The max keeps lastFrame right when check, typed and key lines are interleaved.
        checks[static_cast<int>(frame)] = hash;
        lastFrame = std::max(lastFrame, static_cast<int>(frame));
        return true;
    }
    if (!ParseInt(words[0], 0, kMaxFrame, frame)) {
        what = "expected a frame number or \"check\", found \"" + CQuote::Text(words[0]) + "\"";
        return false;
    }
    // KeysAt searches by halves and relies on strictly rising frames: after frame 120, both 120
    // and 90 are refused.
    if (!changes.empty() && frame <= changes.back().frame) {
        what = "frame " + CQuote::Text(words[0]) + " does not come after frame " +
               std::to_string(changes.back().frame);
        return false;
    }
    // A line gives the whole set of held keys, not a difference from the line before, so a frame
    // number alone releases them all. A key of value 3 sets bit 3, which adds 8; key values must
    // therefore stay below 32.
    uint32_t keys = 0;
    for (size_t i = 1; i < words.size(); ++i) {
        kit::Key key = kit::KeyFromName(words[i]);
        if (key == kit::Key::Count) {
            what = "unknown key \"" + CQuote::Text(words[i]) + "\"";
            return false;
        }
        keys |= 1u << static_cast<int>(key);
    }
    changes.push_back({static_cast<int>(frame), keys});
    lastFrame = std::max(lastFrame, static_cast<int>(frame));
    return true;
}

// Serves both score lines: the caller picks the field to fill, and words[0] names the line in the
// messages. Negative scores are accepted.
bool CReplay::ParseScoreLine(const std::vector<std::string>& words, std::optional<int>& score,
                             std::string& what) {
    long long value = 0;
    if (words.size() != 2 || !ParseInt(words[1], INT32_MIN, INT32_MAX, value)) {
        what = "a " + words[0] + " line must be \"" + words[0] + " NUMBER\"";
        return false;
    }
    if (score.has_value()) {
        what = "a second " + words[0] + " line";
        return false;
    }
    score = static_cast<int>(value);
    return true;
}

// Marks come as the run passed them; one of a kind this game doesn't know is passed over, so a
// later game may mark more.
bool CReplay::ParseMarkLine(const std::vector<std::string>& words, std::string& what) {
    long long frame = 0;
    if (words.size() != 3 || !ParseInt(words[1], 0, kMaxFrame, frame)) {
        what = "a mark line must be \"mark FRAME KIND\"";
        return false;
    }
    // Equal frames are allowed, since CMarkWatch can add several marks on one frame. The
    // comparison is with the last mark kept, so one of an unknown kind does not affect the order.
    // Marks do not move lastFrame.
    if (!marks.empty() && frame < marks.back().Frame) {
        what = "mark at frame " + CQuote::Text(words[1]) + " comes before the mark at frame " +
               std::to_string(marks.back().Frame);
        return false;
    }
    if (const std::optional<EReplayMark> kind = ReplayMarkFromName(words[2])) {
        marks.push_back({static_cast<int>(frame), *kind});
    }
    return true;
}

// The key's name is the rest of the line: it may hold a space ("Left Shift").
bool CReplay::ParseTypedLine(const std::string& line, std::string& what) {
    std::istringstream in(line);
    std::string word, number, name;
    in >> word >> number >> std::ws;
    std::getline(in, name);
    // Trims trailing blanks. For an empty name find_last_not_of gives npos, and adding 1 wraps it
    // to 0, so the name stays empty.
    name = name.substr(0, name.find_last_not_of(" \t") + 1);
    long long frame = 0;
    // A line without a number leaves `number` empty, which ParseInt refuses.
    if (!ParseInt(number, 0, kMaxFrame, frame) || !kit::KeyboardKeyKnown(name) ||
        typed.count(static_cast<int>(frame)) != 0) {
        what = "a typed line must be \"typed FRAME KEY\" with the name of a keyboard key, once a frame";
        return false;
    }
    typed[static_cast<int>(frame)] = name;
    lastFrame = std::max(lastFrame, static_cast<int>(frame));
    return true;
}

bool CReplay::ParseReachLine(const std::vector<std::string>& words, std::string& what) {
    if (words.size() != 2 || !CFinishedGame::IsReached(words[1])) {
        what = "a final-reach line must be \"final-reach SECTION\", \"final-reach boss\" or \"final-reach "
               "clear\"";
        return false;
    }
    if (finalReach.has_value()) {
        what = "a second final-reach line";
        return false;
    }
    finalReach = words[1];
    return true;
}

// An absent rule stays unset and Rules() turns it into 0. Practice starts from 1, so its 0 there
// can only mean a start at the title.
bool CReplay::ParseRuleLine(const std::vector<std::string>& words, int lo, int hi, std::optional<int>& rule,
                            std::string& what) {
    long long value = 0;
    if (words.size() != 2 || !ParseInt(words[1], lo, hi, value)) {
        what = "a " + words[0] + " line must be \"" + words[0] + " N\" with N from " + std::to_string(lo) +
               " to " + std::to_string(hi);
        return false;
    }
    if (rule.has_value()) {
        what = "a second " + words[0] + " line";
        return false;
    }
    rule = static_cast<int>(value);
    return true;
}

// upper_bound finds the first change after `frame`, and the one before it is in force. With
// changes at 10 and 25, frame 9 gives no keys, 24 those of 10, and 25 its own. The last set holds
// for all later frames.
uint32_t CReplay::KeysAt(int frame) const {
    auto after = std::upper_bound(changes.begin(), changes.end(), frame,
                                  [](int f, const KeyChange& change) { return f < change.frame; });
    return after == changes.begin() ? 0u : std::prev(after)->keys;
}

std::string CReplay::TypedAt(int frame) const {
    const auto it = typed.find(frame);
    return it == typed.end() ? std::string() : it->second;
}

// nullopt keeps a frame without a check apart from one whose hash happens to be 0.
std::optional<uint64_t> CReplay::CheckAt(int frame) const {
    auto it = checks.find(frame);
    if (it == checks.end()) return std::nullopt;
    return it->second;
}
