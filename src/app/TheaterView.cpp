// The theater's drawing, in the look of the game's screens: night panels at about 80 %, the HUD's
// teal for the bar and the time, the menu orange for the speed, and marks by what they mark (white
// for mid-bosses and the boss, gold for the rescue, red for lives lost).
#include "app/TheaterView.h"

#include "app/Language.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Draws one picture's worth of overlay from a Facts value and keeps nothing between calls but its
// two fonts. Draw picks the parts by the flags in Facts; the timeline maps frames to screen x
// through BarX, which the cursor, the marks and the search for the mark under the cursor share, so
// they agree to the pixel. Positions are fixed for a picture 800 wide and 600 high.
const char* const kFace = "ＭＳ ゴシック";
constexpr int kPanelAlpha = 204; // 80 %
constexpr int kBarLeft = 20;
constexpr int kBarRight = 780;
constexpr int kPanelTop = 540;
constexpr int kBarY = 556;
constexpr int kTextY = 565;
constexpr int kHelpY = 584;
constexpr int kUnderCursor = 4; // pixels either side of the cursor where a mark counts as under it
constexpr int kKeysX = 684;
constexpr int kKeysY = 62;
constexpr int kKeySide = 16;
constexpr int kKeyStep = 18;
const char* const kHelp =
    TR_MARK("Space play/pause  , . frame  \u2191\u2193 speed  \u2190\u2192 10 s, Shift 60 s  "
            "PgUp PgDn marks  Home start  T keys  X leave");

const kit::Color kNight = kit::MakeColor(0x0B, 0x16, 0x24);
const kit::Color kTeal = kit::MakeColor(0x00, 0xC0, 0x7F);
const kit::Color kGridTeal = kit::MakeColor(0x00, 0x7F, 0x7F);
const kit::Color kOrange = kit::MakeColor(0xFF, 0x7F, 0x00);
const kit::Color kWhite = kit::MakeColor(0xFF, 0xFF, 0xFF);
const kit::Color kGold = kit::MakeColor(0xFF, 0xC2, 0x3C);
const kit::Color kRed = kit::MakeColor(0xFF, 0x40, 0x40);

kit::Color MarkColor(EReplayMark kind) {
    switch (kind) {
    case EReplayMark::MidBoss:
    case EReplayMark::Boss:
        return kWhite;
    case EReplayMark::Rescue:
        return kGold;
    case EReplayMark::LifeLost:
        return kRed;
    case EReplayMark::Continue:
        return kOrange;
    case EReplayMark::Play:
        break;
    }
    return kTeal;
}

int MarkHeight(EReplayMark kind) {
    return kind == EReplayMark::Boss ? 10 : 6;
}

// The same layout as Facts::KeysHeld, one bit per key value, so a key's value has to stay below
// 32.
uint32_t Bit(kit::Key key) {
    return 1u << static_cast<int>(key);
}

} // namespace

CTheaterView::CTheaterView()
    : hFontText(kit::CreateFont(kFace, 16, -1, kit::FontType::AntiAliased)),
      hFontSmall(kit::CreateFont(kFace, 13, -1, kit::FontType::AntiAliased)) {}

// Each handle is deleted once here, which is why the view can't be copied.
CTheaterView::~CTheaterView() {
    kit::DeleteFont(hFontText);
    kit::DeleteFont(hFontSmall);
}

void CTheaterView::Draw(const Facts& facts) const {
    if (facts.KeysShown) {
        DrawKeys(facts.KeysHeld);
    }
    if (facts.Timeline) {
        DrawTimeline(facts);
    }
    if (facts.Drifted) {
        DrawDrift(facts);
    }
}

std::string CTheaterView::Clock(int frame, float frameTime) {
    // Rounded to tenths once, before splitting, so that a carry reaches the minutes: frame 3571 at
    // 0.0168 s is 59.9928 s, which gives 600 tenths and "1:00.0", never "0:60.0".
    const long tenths = std::lround(static_cast<double>(frame) * frameTime * 10.0);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

std::string CTheaterView::Words(const std::vector<CReplayMark>& marks, size_t index) {
    switch (marks[index].Kind) {
    case EReplayMark::Play:
        return Tr("start of play");
    case EReplayMark::MidBoss: {
        int count = 0;
        // Walks back from the mark itself to the last start of play. The test comes before the
        // decrement takes effect, so index 0 is still looked at and the unsigned i is not used
        // after it wraps. With Play, MidBoss, MidBoss, Play, MidBoss, index 2 counts 2 and index 4
        // counts 1.
        for (size_t i = index + 1; i-- > 0 && marks[i].Kind != EReplayMark::Play;) {
            count += marks[i].Kind == EReplayMark::MidBoss ? 1 : 0;
        }
        return Tr("mid-boss %s", {std::to_string(count)});
    }
    case EReplayMark::Boss:
        return Tr("the final boss");
    case EReplayMark::Rescue:
        return Tr("the rescue");
    case EReplayMark::LifeLost:
        return Tr("a life lost");
    case EReplayMark::Continue:
        return Tr("a continue");
    }
    return "";
}

int CTheaterView::BarX(int frame, int end) {
    // A recording of one frame has no length to divide by.
    if (end <= 1) {
        return kBarLeft;
    }
    // Frames count from 1, so frame 1 lies on the left end and `end` on the right: frame 51 of 101
    // is a share of 0.5, x 400.
    const double share = static_cast<double>(std::clamp(frame, 1, end) - 1) / (end - 1);
    return kBarLeft + static_cast<int>(std::lround(share * (kBarRight - kBarLeft)));
}

void CTheaterView::DrawPanel(int x1, int y1, int x2, int y2) {
    kit::SetBlend(kit::BlendMode::Alpha, kPanelAlpha);
    kit::DrawBox(x1, y1, x2, y2, kNight, true);
    // Blending is put back at once, or the bars and text drawn after the panel would be
    // see-through as well.
    kit::SetBlend(kit::BlendMode::None, 0);
}

void CTheaterView::DrawTimeline(const Facts& facts) const {
    // Only a paused picture has the row of help, so while playing the panel ends where that row
    // would begin.
    DrawPanel(0, kPanelTop, 800, facts.Paused ? 600 : kHelpY);
    kit::DrawLine(0, kPanelTop, 800, kPanelTop, kGridTeal);
    const int cursorX = BarX(facts.Frame, facts.End);
    kit::DrawBox(kBarLeft, kBarY, kBarRight, kBarY + 3, kGridTeal, true);
    kit::DrawBox(kBarLeft, kBarY, cursorX, kBarY + 3, kTeal, true);
    DrawMarks(facts);
    // Drawn after the marks so that the cursor stays visible when it stands on one.
    kit::DrawBox(cursorX - 1, kBarY - 9, cursorX + 1, kBarY + 8, kWhite, true);

    const std::string time = Clock(facts.Frame, facts.FrameTime) + " / " + Clock(facts.End, facts.FrameTime);
    kit::DrawText(kBarLeft, kTextY, time, kTeal, hFontText);
    const std::string state =
        facts.Paused ? std::string(Tr("PAUSED")) + "  " + SpeedText(facts.Speed) : SpeedText(facts.Speed);
    kit::DrawText(kBarRight - kit::TextWidth(hFontText, state), kTextY, state, kOrange, hFontText);
    DrawMarkWords(facts, cursorX);
    if (facts.Paused) {
        kit::DrawText(kBarLeft, kHelpY, Tr(kHelp), kTeal, hFontSmall);
    }
}

void CTheaterView::DrawMarks(const Facts& facts) const {
    if (facts.Marks == nullptr) {
        return;
    }
    for (const CReplayMark& mark : *facts.Marks) {
        // Leaving the loop, rather than skipping the mark, relies on the marks being in frame
        // order. BarX would otherwise clamp the later ones onto the bar's right end.
        if (mark.Frame > facts.End) {
            break; // beyond where a drifted replay stops
        }
        const int x = BarX(mark.Frame, facts.End);
        kit::DrawBox(x - 1, kBarY - 1 - MarkHeight(mark.Kind), x + 1, kBarY - 1, MarkColor(mark.Kind), true);
    }
}

// The words of the mark nearest the cursor, when one lies under it.
void CTheaterView::DrawMarkWords(const Facts& facts, int cursorX) const {
    if (facts.Marks == nullptr) {
        return;
    }
    const std::vector<CReplayMark>& marks = *facts.Marks;
    size_t nearest = marks.size();
    // One more than the reach, so that the strict comparison takes distances 0 to 4. Of two marks
    // equally near, the earlier is kept; marks.size() stands for none found.
    int nearestDistance = kUnderCursor + 1;
    for (size_t i = 0; i < marks.size() && marks[i].Frame <= facts.End; ++i) {
        const int distance = std::abs(BarX(marks[i].Frame, facts.End) - cursorX);
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    if (nearest == marks.size()) {
        return;
    }
    const std::string words = Words(marks, nearest);
    const int width = kit::TextWidth(hFontText, words);
    // Centred on the cursor but held between x 200 and 600, clear of the time on the left and the
    // speed on the right. Words 80 wide with the cursor at 100 would start at 60 and are moved to
    // 200. The limits hold only for words up to 400 wide, as std::clamp needs its low bound no
    // higher than its high one.
    const int x = std::clamp(cursorX - width / 2, 200, 600 - width);
    kit::DrawText(x, kTextY, words, MarkColor(marks[nearest].Kind), hFontText);
}

// The arrows as a cross, then Z X C above A B.
void CTheaterView::DrawKeys(uint32_t held) const {
    DrawPanel(kKeysX - 6, kKeysY - 4, kKeysX + 6 * kKeyStep + 2, kKeysY + 2 * kKeyStep + 2);
    const struct {
        int column, row;
        const char* label;
        kit::Key key;
    } keys[] = {
        {1, 0, "\u2191", kit::Key::Up},    {0, 1, "\u2190", kit::Key::Left}, {1, 1, "\u2193", kit::Key::Down},
        {2, 1, "\u2192", kit::Key::Right}, {3, 0, "Z", kit::Key::Z},         {4, 0, "X", kit::Key::X},
        {5, 0, "C", kit::Key::C},          {3, 1, "A", kit::Key::A},         {4, 1, "B", kit::Key::B},
    };
    for (const auto& key : keys) {
        // Four more pixels set the letters apart from the arrows: Right ends at 736 and Z starts
        // at 742. The panel's width counts them in, so C ends at 794, on its edge.
        const int x = kKeysX + key.column * kKeyStep + (key.column >= 3 ? 4 : 0);
        DrawKey(x, kKeysY + key.row * kKeyStep, key.label, (held & Bit(key.key)) != 0);
    }
}

void CTheaterView::DrawKey(int x, int y, const char* label, bool lit) const {
    // A held key is a filled box with a dark label; one not held is an outline with the label in
    // the outline's colour.
    kit::DrawBox(x, y, x + kKeySide, y + kKeySide, lit ? kTeal : kGridTeal, lit);
    const int width = kit::TextWidth(hFontSmall, label);
    kit::DrawText(x + (kKeySide - width) / 2, y + 2, label, lit ? kNight : kGridTeal, hFontSmall);
}

void CTheaterView::DrawDrift(const Facts& facts) const {
    // The frame shown serves as the place of the drift, which is right only because Drifted is set
    // for that very frame.
    const std::string line =
        Tr("The replay drifts from its recording here, at %s (frame %s): it can be watched this far.",
           {Clock(facts.Frame, facts.FrameTime), std::to_string(facts.Frame)});
    const int width = kit::TextWidth(hFontText, line);
    DrawPanel(400 - width / 2 - 8, kPanelTop - 30, 400 + width / 2 + 8, kPanelTop - 8);
    kit::DrawText(400 - width / 2, kPanelTop - 27, line, kOrange, hFontText);
}

std::string CTheaterView::SpeedText(float speed) {
    // Both fractions are exact in binary, so comparing floats with == works. The other speeds the
    // theater offers are whole numbers, and the cast loses nothing.
    if (speed == 0.25f) {
        return "\u00BC\u00D7";
    }
    if (speed == 0.5f) {
        return "\u00BD\u00D7";
    }
    return std::to_string(static_cast<int>(speed)) + "\u00D7";
}
