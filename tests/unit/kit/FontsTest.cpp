// Fonts: face resolution to a Japanese gothic, widths, layout order and robust UTF-8.
#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KitTestSupport.h"
#include "core/FaceResolver.h"
#include "core/Fonts.h"
#include "core/TextureStore.h"
#include "core/Utf8.h"

namespace kit {
namespace {

using test::HeadlessKit;

// Tests how font names become files, how text is measured and laid out into atlas quads, and how
// broken UTF-8 is decoded. Face checks open the resolved file and read its own family and
// character set, so they do not depend on what a fontconfig cache says about it. One fixture
// builds a private fontconfig set-up in which cache and file disagree; it switches an environment
// variable and must put it back. The layout tests follow quads into the texture store and read
// coverage from the alpha bytes there.
struct FaceFacts {
    bool hasHiragana = false;
    std::string family;
};

// Reads the first face straight from the file. A file that cannot be read yields the defaults, no
// hiragana and an empty family, so callers' expectations fail rather than crash.
FaceFacts QueryFace(const std::string& path) {
    FaceFacts facts;
    int count = 0;
    FcPattern* face = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!face) return facts;
    FcCharSet* charset = nullptr;
    // The character set, like the family string below, belongs to the pattern, so both are used or
    // copied before the pattern is destroyed. 0x3042 is the hiragana letter "あ".
    facts.hasHiragana = FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) == FcResultMatch &&
                        FcCharSetHasChar(charset, 0x3042);
    FcChar8* family = nullptr;
    if (FcPatternGetString(face, FC_FAMILY, 0, &family) == FcResultMatch)
        facts.family = reinterpret_cast<char*>(family);
    FcPatternDestroy(face);
    return facts;
}

TEST(FaceResolution, GameFaceNamesEndAtAJapaneseFace) {
    // Covers full-width and ASCII spellings, an empty name, an unknown one and a face known for
    // Latin text; whichever file is chosen must hold hiragana.
    for (const std::string face : {"ＭＳ ゴシック", "MS Gothic", "", "No Such Face At All", "DejaVu Sans"}) {
        const std::string path = core::Fonts().ResolveFaceFile(face);
        ASSERT_FALSE(path.empty()) << face;
        EXPECT_TRUE(QueryFace(path).hasHiragana) << face << " -> " << path;
    }
}

TEST(FaceResolution, TheWindowsGothicIsTheIpaGothic) {
    const std::string path = core::Fonts().ResolveFaceFile("ＭＳ ゴシック");
    EXPECT_EQ(QueryFace(path).family, "IPAGothic") << path;
}

// A file of the machine's own fonts that is, by its own word, of this family. (A set-up of its own:
// with fontconfig's shared one made before a test points FONTCONFIG_FILE elsewhere, fontconfig
// leaks from its configuration parsing by the time the process ends.)
std::string SystemFileOf(const std::string& family) {
    std::string path;
    FcConfig* system = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(system, pattern, fields);
    // Stops at the first file that passes, and copes with a null list. The path stays empty if
    // nothing passes.
    for (int i = 0; fonts && i < fonts->nfont && path.empty(); ++i) {
        FcChar8* file = nullptr;
        // The listing's family match is confirmed against the file itself. The path is copied
        // because the string dies with the font set.
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            QueryFace(reinterpret_cast<char*>(file)).family == family)
            path = reinterpret_cast<char*>(file);
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    FcConfigDestroy(system);
    return path;
}

// Debian's fonts-japanese-gothic.ttf is a link through /etc/alternatives: when another package
// turns the alternative to its own face, the font folder itself is untouched and fontconfig's cache
// of it still calls the file IPAGothic. This builds that: a private fontconfig set-up whose cached
// folder holds such a link, built while it led to IPAGothic and then turned elsewhere (to the
// proportional IPAPGothic, as fonts-takao's TakaoPGothic did, or to nothing at all), and a second
// folder with the true IPAGothic.
class LyingFontCache : public ::testing::Test {
protected:
    void SetUp() override {
        // Both look-ups must come before FONTCONFIG_FILE is changed below; afterwards fontconfig
        // would see only the private folders.
        gothic_ = SystemFileOf("IPAGothic");
        proportional_ = SystemFileOf("IPAPGothic");
        ASSERT_FALSE(gothic_.empty()) << "fonts-ipafont-gothic is installed";
        ASSERT_FALSE(proportional_.empty());
        // The process id keeps test processes running side by side out of one another's folders;
        // remains under the same name are cleared first.
        root_ = std::filesystem::temp_directory_path() / ("zentrova-fonts-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        for (const char* folder : {"fonts", "true", "alternatives", "cache"})
            std::filesystem::create_directories(root_ / folder);
        std::filesystem::create_symlink(gothic_, root_ / "alternatives" / "gothic.ttf");
        // Makes a chain of two links: fonts/fonts-japanese-gothic.ttf leads to
        // alternatives/gothic.ttf, which leads to the real file. Turning the second link changes
        // what the first opens without altering the scanned folder.
        std::filesystem::create_symlink(root_ / "alternatives" / "gothic.ttf",
                                        root_ / "fonts" / "fonts-japanese-gothic.ttf");
        std::filesystem::create_symlink(gothic_, root_ / "true" / "ipag.ttf");
        // The temporary stream closes at the end of this statement, so the configuration is fully
        // written before fontconfig loads it. The alternatives folder is deliberately not listed
        // as a font folder.
        std::ofstream(root_ / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                            << "<dir>" << (root_ / "fonts").string() << "</dir>\n"
                                            << "<dir>" << (root_ / "true").string() << "</dir>\n"
                                            << "<cachedir>" << (root_ / "cache").string() << "</cachedir>\n"
                                            << "</fontconfig>\n";
        // The value is copied into a string because setenv may invalidate the pointer. The
        // separate flag tells a variable that was unset from one that was set but empty.
        const char* previous = std::getenv("FONTCONFIG_FILE");
        if (previous) previousConfig_ = previous;
        hadConfig_ = previous != nullptr;
        ::setenv("FONTCONFIG_FILE", (root_ / "fonts.conf").c_str(), 1);
        // Loading the set-up scans both folders and writes their caches.
        FcConfigDestroy(FcInitLoadConfigAndFonts());
    }

    // Restores the variable for later tests in the same process. remove_all deletes links without
    // following them, so the installed fonts they lead to stay in place.
    void TearDown() override {
        if (hadConfig_) {
            ::setenv("FONTCONFIG_FILE", previousConfig_.c_str(), 1);
        } else {
            ::unsetenv("FONTCONFIG_FILE");
        }
        std::filesystem::remove_all(root_);
    }

    // Turns the alternative behind the cached folder's back.
    void TurnAlternativeTo(const std::string& target) {
        // The old link has to go first, since create_symlink fails on an existing name. The target
        // need not exist, which is how a dangling link is made.
        std::filesystem::remove(root_ / "alternatives" / "gothic.ttf");
        std::filesystem::create_symlink(target, root_ / "alternatives" / "gothic.ttf");
    }

    // What fontconfig alone, trusting its cache, gives for a family.
    std::string CacheAnswer(const std::string& family) {
        // A configuration loaded afresh for the call reads FONTCONFIG_FILE as it stands now, not
        // as it stood when a shared one was first made.
        FcConfig* config = FcInitLoadConfigAndFonts();
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        // FcFontMatch expects a pattern that has been through both substitutions, so their place
        // before it matters.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* font = FcFontMatch(config, pattern, &result);
        std::string path;
        FcChar8* file = nullptr;
        // The path is copied out before the matched pattern, which owns the string, is destroyed.
        if (font && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<char*>(file);
        if (font) FcPatternDestroy(font);
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
        return path;
    }

    // The path as the cache spells it, with the links left unresolved, so it can be compared with
    // fontconfig's answer as text.
    std::filesystem::path Liar() const { return root_ / "fonts" / "fonts-japanese-gothic.ttf"; }

    std::string gothic_, proportional_;
    std::filesystem::path root_;
    // Means something only when hadConfig_ is true.
    std::string previousConfig_;
    bool hadConfig_ = false;
};

TEST_F(LyingFontCache, AFileThatIsNotTheFamilyTheCacheNamesIsPassedOver) {
    const struct {
        const char* turn;
        std::string target;
    } cases[] = {{"to another family", proportional_},
                 {"to a file that is gone", (root_ / "gone.ttf").string()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        TurnAlternativeTo(c.target);
        // Checks the premise: unless fontconfig still offers the turned link, passing over it
        // would prove nothing.
        ASSERT_EQ(CacheAnswer("IPAGothic"), Liar().string())
            << "the cache still offers the turned file first";
        // Made after the link has been turned, and anew for each case, so an answer held by the
        // first resolver cannot serve the second case.
        core::FaceResolver resolver;
        for (const std::string face : {"ＭＳ ゴシック", "IPAGothic", ""}) {
            // The path shows that the second folder's link was picked, and the family that it
            // really opens the gothic. The empty name must end there too.
            const std::string path = resolver.Resolve(face).path;
            EXPECT_EQ(path, (root_ / "true" / "ipag.ttf").string()) << face;
            EXPECT_EQ(QueryFace(path).family, "IPAGothic") << face;
        }
    }
}

TEST_F(HeadlessKit, JapaneseTextIsAboutOneSizeWidePerCharacter) {
    for (FontType type : {FontType::Plain, FontType::AntiAliased, FontType::Edged}) {
        const int font = CreateFont("ＭＳ ゴシック", 25, -1, type);
        ASSERT_GE(font, 0);
        const int width = TextWidth(font, "あいう");
        // Three characters at size 25 should take about 75 pixels, so 69 to 81 is accepted for all
        // three types, the outlined one included.
        EXPECT_GE(width, 3 * 25 - 6);
        EXPECT_LE(width, 3 * 25 + 6);
        EXPECT_NEAR(FontLineHeight(font), 25, 5);
        EXPECT_GT(TextWidth(font, "HI-SCORE:100000"), TextWidth(font, "SCORE:0"));
        EXPECT_EQ(TextWidth(font, ""), 0);
    }
}

// Fonts of one face share it; each must still measure and draw at its own size, whichever was used
// last, and deleting one leaves the others working.
TEST_F(HeadlessKit, FontsOfOneFaceKeepTheirOwnSizes) {
    const int small = CreateFont("ＭＳ ゴシック", 12, -1, FontType::AntiAliased);
    const int large = CreateFont("ＭＳ ゴシック", 48, -1, FontType::AntiAliased);
    const int spare = CreateFont("ＭＳ ゴシック", 30, -1, FontType::Plain);
    ASSERT_GE(small, 0);
    ASSERT_GE(large, 0);
    ASSERT_GE(spare, 0);
    // Height of the first quad. Empty layout gives 0, which fails the range checks instead of
    // indexing an empty vector.
    auto glyphHeight = [](int font) {
        std::vector<core::GlyphQuad> quads;
        core::Fonts().Layout(font, "あ", quads);
        return quads.empty() ? 0 : quads[0].h;
    };
    // Small and large are measured in turn, so a size left set on the shared face by one would
    // show up in the other: 36 against 144 pixels of width. The first pass runs with the spare
    // font alive and the second after its deletion; the second pass ends by deleting that handle
    // again.
    for (int round = 0; round < 2; ++round) {
        EXPECT_NEAR(TextWidth(small, "あいう"), 3 * 12, 4);
        EXPECT_NEAR(TextWidth(large, "あいう"), 3 * 48, 8);
        EXPECT_NEAR(glyphHeight(small), 11, 3);
        EXPECT_NEAR(glyphHeight(large), 44, 6);
        EXPECT_NEAR(FontLineHeight(small), 12, 3);
        EXPECT_NEAR(FontLineHeight(large), 48, 6);
        DeleteFont(spare);
    }
}

TEST_F(HeadlessKit, WidthOfTwoLinesIsTheWiderLine) {
    const int font = CreateFont("", 20, -1, FontType::AntiAliased);
    ASSERT_GE(font, 0);
    // Adding the lines together, or giving the newline a width, would make the left side larger.
    EXPECT_EQ(TextWidth(font, "ab\nabcd"), TextWidth(font, "abcd"));
}

TEST_F(HeadlessKit, LayoutPutsOutlinesFirstAndKeepsGlyphsInsideTheLine) {
    const int font = CreateFont("ＭＳ ゴシック", 26, -1, FontType::Edged);
    ASSERT_GE(font, 0);
    std::vector<core::GlyphQuad> quads;
    core::Fonts().Layout(font, "LOCKON", quads);
    // Six letters, with one outline quad and one body quad for each.
    ASSERT_EQ(quads.size(), 12u);
    // With all outlines ahead of all bodies, drawing in list order cannot lay one letter's outline
    // over its neighbour's body.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(quads[i].edge);
    for (size_t i = 6; i < 12; ++i)
        EXPECT_FALSE(quads[i].edge);
    for (size_t i = 6; i < 12; ++i) {
        const core::GlyphQuad& body = quads[i];
        // Both halves keep letter order, so the body at i pairs with the outline at i - 6: the O
        // has its outline at 1 and its body at 7. The outline starts one pixel up and left and is
        // two wider, leaving one pixel on either side.
        const core::GlyphQuad& edge = quads[i - 6];
        EXPECT_EQ(edge.dstX, body.dstX - 1);
        EXPECT_EQ(edge.dstY, body.dstY - 1);
        EXPECT_EQ(edge.w, body.w + 2);
        EXPECT_GE(body.dstY, 0);
        EXPECT_LE(body.dstY + body.h, FontLineHeight(font) + 1);
        const core::Texture* atlas = core::Textures().Get(body.texture);
        // Stops the test before a missing atlas is dereferenced by the bounds checks below.
        ASSERT_NE(atlas, nullptr);
        EXPECT_LE(body.srcX + body.w, atlas->w);
        EXPECT_LE(body.srcY + body.h, atlas->h);
    }
    EXPECT_LT(quads[6].dstX, quads[7].dstX) << "L comes before O";
}

TEST_F(HeadlessKit, PlainGlyphsHaveHardCoverageAndSmoothOnesHaveGreys) {
    auto coverageLevels = [](int font) {
        std::vector<core::GlyphQuad> quads;
        core::Fonts().Layout(font, "あS", quads);
        // One flag per possible alpha value, set when a texel inside some quad's source rectangle
        // has it.
        std::vector<bool> seen(256, false);
        for (const core::GlyphQuad& quad : quads) {
            const core::Texture* atlas = core::Textures().Get(quad.texture);
            for (int y = 0; y < quad.h; ++y) {
                for (int x = 0; x < quad.w; ++x) {
                    seen[atlas->rgba[((quad.srcY + y) * atlas->w + quad.srcX + x) * 4 + 3]] = true;
                }
            }
        }
        return seen;
    };
    const std::vector<bool> plain = coverageLevels(CreateFont("", 25, -1, FontType::Plain));
    const std::vector<bool> smooth = coverageLevels(CreateFont("", 25, -1, FontType::AntiAliased));
    // Skipping the first and last flags leaves levels 1 to 254, the partial coverage that plain
    // glyphs must not have. Level 255 is checked separately, or a blank glyph would pass.
    EXPECT_EQ(std::count(plain.begin() + 1, plain.end() - 1, true), 0);
    EXPECT_TRUE(plain[255]);
    EXPECT_GT(std::count(smooth.begin() + 1, smooth.end() - 1, true), 10);
}

TEST_F(HeadlessKit, AtlasKeepsEarlierGlyphsWhenItGrows) {
    const int font = CreateFont("", 40, -1, FontType::AntiAliased);
    ASSERT_GE(font, 0);
    std::vector<core::GlyphQuad> first;
    core::Fonts().Layout(font, "A", first);
    ASSERT_EQ(first.size(), 1u);
    const core::Texture* atlas = core::Textures().Get(first[0].texture);
    const uint64_t version = atlas->version;
    // Keeps a copy of the letter's alpha bytes, since the atlas contents may be replaced as it
    // grows.
    std::vector<uint8_t> before;
    for (int y = 0; y < first[0].h; ++y) {
        for (int x = 0; x < first[0].w; ++x)
            before.push_back(atlas->rgba[((first[0].srcY + y) * atlas->w + first[0].srcX + x) * 4 + 3]);
    }
    std::string many;
    // Encodes 80 code points from 0x3041 to 0x3090 as three-byte UTF-8; 0x3041 becomes E3 81 81.
    // This form only suits values from 0x800 to 0xFFFF.
    for (char32_t c = 0x3041; c < 0x3041 + 80; ++c) {
        many += static_cast<char>(0xE0 | (c >> 12));
        many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    std::vector<core::GlyphQuad> rest;
    core::Fonts().Layout(font, many, rest);
    // Looked up again because laying out more glyphs may have moved the texture. The id and the
    // source rectangle from the first layout must still hold, so quads handed out earlier stay
    // usable.
    atlas = core::Textures().Get(first[0].texture);
    EXPECT_GT(atlas->version, version);
    EXPECT_GT(atlas->h, 64);
    std::vector<uint8_t> after;
    for (int y = 0; y < first[0].h; ++y) {
        for (int x = 0; x < first[0].w; ++x)
            after.push_back(atlas->rgba[((first[0].srcY + y) * atlas->w + first[0].srcX + x) * 4 + 3]);
    }
    EXPECT_EQ(before, after);
}

TEST_F(HeadlessKit, FontsRefuseSillySizesAndTypes) {
    EXPECT_EQ(CreateFont("", 100000, -1, FontType::AntiAliased), -1);
    EXPECT_EQ(CreateFont("", 12, -1, static_cast<FontType>(9)), -1);
    // Unlike the sizes and types above, -1 is accepted.
    EXPECT_GE(CreateFont("", -1, -1, FontType::Plain), 0) << "a default size";
}

// Each byte that cannot be part of a valid sequence yields one replacement, and decoding resumes
// at the very next byte. So the cut-off E3 81 gives two replacements, and E3 followed by "a" gives
// one and then still reads the "a".
TEST(Utf8, InvalidBytesReadAsReplacementsAndTheRestStillReads) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const char32_t bad = core::kReplacementCharacter;
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xE3\x81\x82z", U"\u3042z"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\x80z", {bad, 'z'}},
        {"\xE3\x81", {bad, bad}},
        {"\xC0\xAFz", {bad, bad, 'z'}},          // overlong slash
        {"\xED\xA0\x80!", {bad, bad, bad, '!'}}, // a surrogate
        {"\xF8\x88\x80\x80\x80", {bad, bad, bad, bad, bad}},
        {"\xE3"
         "a\x82",
         {bad, 'a', bad}},
    };
    for (const Case& c : cases) {
        std::u32string decoded;
        size_t at = 0;
        char32_t codePoint = 0;
        // The call moves the position forward itself and returns false once the text is used up.
        while (core::NextCodePoint(c.text, at, codePoint))
            decoded += codePoint;
        EXPECT_EQ(decoded, c.expected);
    }
}

TEST_F(HeadlessKit, InvalidUtf8NeitherCrashesNorStopsLayout) {
    const int font = CreateFont("", 16, -1, FontType::AntiAliasedEdged);
    ASSERT_GE(font, 0);
    // The explicit length makes this six bytes: FF, FE, "abc" and a lone lead byte. Being wider
    // than "abc" shows that the bad bytes take up room instead of ending the line.
    EXPECT_GT(TextWidth(font, std::string("\xFF\xFE"
                                          "abc\xE3",
                                          6)),
              TextWidth(font, "abc"));
    // Text made only of a broken lead byte must still be logged as one draw.
    DrawText(0, 0, std::string("\xC3", 1), 0, font, 0xFF);
    EXPECT_EQ(CurrentFrameLog().draws.size(), 1u);
}

} // namespace
} // namespace kit
