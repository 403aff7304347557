// What warnings quote of the player's text: 60 characters at most, counted as UTF-8 characters and
// never cut inside one; control characters as "?"; a path keeps its start and its file's name.
#include <gtest/gtest.h>

#include <string>

#include "app/Quote.h"

namespace {

// Joins whole strings, since the fill constructor of std::string repeats a single byte and could
// not repeat a character such as é.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST(Quote, TextIsCutAfterSixtyCharacters) {
    // The ellipsis comes on top of the sixty: 61 k's give 60 and the mark. In the mixed text, "a"
    // and 14 times four characters make 57, and three more reach 60 in the middle of a word. A
    // byte that is not valid UTF-8 counts as one character, so \xff is the sixtieth and \xfe is
    // cut.
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", ""},
        {"Jump", "Jump"},
        {std::string(60, 'k'), std::string(60, 'k')},
        {std::string(61, 'k'), std::string(60, 'k') + "…"},
        {std::string(4000, 'k'), std::string(60, 'k') + "…"},
        {Repeat("é", 60), Repeat("é", 60)},
        {Repeat("é", 61), Repeat("é", 60) + "…"},
        {"a" + Repeat("ジャンプ", 20), "a" + Repeat("ジャンプ", 14) + "ジャン…"},
        {"bad\x1b[2Jkey\n", "bad?[2Jkey?"},
        {"\x7f\t", "??"},
        {std::string(59, 'k') + "\xff\xfe", std::string(59, 'k') + "\xff…"},
    };
    for (const auto& c : cases) {
        // Keeps the failure message short for the text of 4000 characters.
        SCOPED_TRACE(c.text.substr(0, 70));
        EXPECT_EQ(CQuote::Text(c.text), c.quoted);
    }
}

TEST(Quote, APathKeepsItsStartAndItsEnd) {
    const std::string end = "/replays/best.rep";
    const std::string deep = "/home/player" + Repeat("/folder", 600) + end;
    const std::string quoted = CQuote::Path(deep);
    EXPECT_EQ(quoted.rfind("/home/player/folder/", 0), 0u) << quoted;
    EXPECT_EQ(quoted.substr(quoted.size() - end.size()), end);
    // The sixty are shared out as 20 from the start and 40 from the end: "er", three folders of 7
    // and the 17 of the file's part. The cut goes by count, not by folder, hence the torn "er".
    EXPECT_EQ(quoted, std::string("/home/player/folder/") + "…" + "er" + Repeat("/folder", 3) + end);
    EXPECT_EQ(CQuote::Path("/tmp/a.rep"), "/tmp/a.rep");
    EXPECT_EQ(CQuote::Path(std::string(60, 'p')), std::string(60, 'p'));
}

} // namespace
