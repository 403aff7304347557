// The game's languages: which catalogue the environment and the setting choose, the catalogue
// reader on good and damaged files, and what the start-up texts, the title, the pause and the
// ending draw in English, in Japanese and with no language asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EndingFixture.h"
#include "app/Catalogue.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "flow/GameSystem.h"
#include "scene/CreditRows.h"

namespace {

using Variables = std::map<std::string, std::string>;

// Tests the path from locale variables to drawn text: Asked turns the variables into a list of
// languages, Use loads the first one that has a catalogue, and Tr looks texts up in it. The chosen
// catalogue is shared by the whole process, so tests that load one put the game's own texts back
// afterwards. The middle tests feed the catalogue and settings readers good and bad input
// directly. The last ones start the game's language under a given environment, run the ending and
// the menus, and compare the logged texts and their positions.
const char* const kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The process's locale variables set to `variables` (the others unset) while it lives.
class ScopedEnvironment {
public:
    // Pass only names from kLocaleVariables: the destructor clears no others, so another name
    // would stay set after the test.
    explicit ScopedEnvironment(const Variables& variables) {
        for (const char* name : kLocaleVariables) {
            // The value is copied into a string before unsetenv, after which the pointer from
            // getenv may no longer be valid. A variable that was not set gets no entry, which is
            // how the destructor knows to leave it unset; one set to an empty text is kept as
            // such.
            if (const char* value = std::getenv(name)) saved_[name] = value;
            ::unsetenv(name);
        }
        for (const auto& [name, value] : variables)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    // A copy would restore the environment a second time, possibly while the other object is still
    // in use.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        // All four are cleared first, so that a variable the test set but the process did not have
        // is gone again.
        for (const char* name : kLocaleVariables)
            ::unsetenv(name);
        for (const auto& [name, value] : saved_)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    Variables saved_;
};

// The game's own texts again, whatever a test chose.
void ForgetLanguage() {
    // Asking for no language drops the loaded catalogue. Without this, the next test in the
    // process would go on in the language of the last one.
    std::string error;
    CLanguage::Use({}, "", &error);
}

std::vector<std::string> AskedBy(const Variables& variables) {
    // The lookup reads the map in place of the process's environment and, like getenv, gives a
    // null pointer for a variable that is not set. The pointers it returns point into `variables`,
    // which outlives the call.
    return CLanguage::Asked([&](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    });
}

TEST(LanguageChoice, TheEnvironmentAsksAsGettextReadsIt) {
    // LC_ALL goes before LC_MESSAGES, and that before LANG. With LANG Japanese, LC_MESSAGES
    // English and LC_ALL "C", the last one wins and nothing is asked for. LANGUAGE may then
    // replace the locale by a list split at colons; "::" holds no names, so the locale itself
    // stays. C.UTF-8, unlike plain C, lets LANGUAGE count.
    const struct {
        Variables variables;
        std::vector<std::string> asked;
    } cases[] = {
        {{}, {}},
        {{{"LANG", "C"}}, {}},
        {{{"LANG", "POSIX"}}, {}},
        {{{"LANG", "C"}, {"LANGUAGE", "ja"}}, {}}, // the C locale ignores LANGUAGE
        {{{"LANG", "ja_JP.UTF-8"}}, {"ja_JP.UTF-8"}},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, {"en_US.UTF-8"}},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "C"}}, {}},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", ""}}, {"ja_JP.UTF-8"}}, // empty is unset
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}}, {"ja", "en"}},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "::"}}, {"en_US.UTF-8"}},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "ja"}}, {"ja"}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.variables)
            shown += name + "=" + value + " ";
        EXPECT_EQ(AskedBy(c.variables), c.asked) << shown;
    }
}

TEST(LanguageChoice, TheFirstLanguageWithACatalogueIsShown) {
    // Territory, character set and modifier do not keep a catalogue from being found:
    // en_GB.ISO-8859-1@euro gets "en". French has none, so the list goes on to "ja".
    const struct {
        std::vector<std::string> asked;
        const char* shown;
    } cases[] = {
        {{"ja_JP.UTF-8"}, "ja"},
        {{"en_GB.ISO-8859-1@euro"}, "en"},
        {{"fr_FR.UTF-8", "ja"}, "ja"},
        {{"de_DE.UTF-8"}, ""},
        {{"C.UTF-8"}, ""},
        {{"../locale/ja"}, ""}, // a name, never a path
        {{}, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        // Finding no catalogue is not an error: Use still returns true and Shown is then empty.
        EXPECT_TRUE(CLanguage::Use(c.asked, ZENTROVA_LOCALE_DIR, &error)) << error;
        EXPECT_EQ(CLanguage::Shown(), c.shown) << (c.asked.empty() ? "" : c.asked[0]);
    }
    ForgetLanguage();
}

TEST(LanguageChoice, TextsAreLookedUpInTheShownCatalogueOnly) {
    // Holds an English text, a Japanese one, the empty text and one that is in no catalogue, since
    // the game's own texts mix both languages.
    const char* const own[] = {"START", "画面設定", "", "A text of nobody's"};
    std::string error;
    ASSERT_TRUE(CLanguage::Use({}, ZENTROVA_LOCALE_DIR, &error));
    // EXPECT_EQ on two char pointers compares addresses, so this asks for the very pointer that
    // was passed in; EXPECT_STREQ further down compares the characters.
    for (const char* text : own)
        EXPECT_EQ(Tr(text), text) << "the game's own texts, the very same";

    ASSERT_TRUE(CLanguage::Use({"ja"}, ZENTROVA_LOCALE_DIR, &error));
    EXPECT_STREQ(Tr("START"), "スタート");
    EXPECT_EQ(Tr(own[1]), own[1]) << "already Japanese";
    EXPECT_STREQ(Tr(""), "") << "not the catalogue's header";
    // Each %s takes the next fill in order, after the sentence itself has been translated.
    EXPECT_EQ(Tr("no keyboard key is called \"%s\"; using %s", {"Foo", "Z"}),
              "「Foo」という名前のキーはありません。Z にします");

    ASSERT_TRUE(CLanguage::Use({"en"}, ZENTROVA_LOCALE_DIR, &error));
    // The English catalogue is needed because some of the game's own texts are Japanese; a text
    // that is English already comes back unchanged.
    EXPECT_STREQ(Tr("画面設定"), "Display");
    EXPECT_EQ(Tr("START"), own[0]);
    EXPECT_EQ(Tr("no keyboard key is called \"%s\"; using %s", {"Foo", "Z"}),
              "no keyboard key is called \"Foo\"; using Z");
    EXPECT_EQ(Tr("a %s with %s", {"one"}), "a one with %s") << "a missing fill leaves its mark";
    ForgetLanguage();
}

std::string FileBytes(const std::string& path) {
    // Binary mode keeps each byte as it is on disk. A file that cannot be opened gives an empty
    // string, which the caller's size check catches.
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

uint32_t WordAt(const std::string& bytes, size_t at) {
    // The casts to uint8_t matter: where char is signed, a byte above 0x7F would otherwise widen
    // to a negative number and set all the higher bits. There is no bounds check, so four bytes
    // must exist from `at` on.
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

void PutWord(std::string& bytes, size_t at, uint32_t value, bool bigEndian = false) {
    // Takes the value's lowest byte first. 0x12345678 is stored as 78 56 34 12, or from the far
    // end as 12 34 56 78 when bigEndian is set.
    for (int i = 0; i < 4; ++i)
        bytes[at + (bigEndian ? 3 - i : i)] = static_cast<char>(value >> (8 * i));
}

// The catalogue msgfmt wrote, with every header and table word in the other byte order.
std::string BigEndian(std::string bytes) {
    // Read before anything is rewritten, because the loop at the end turns these very header words
    // round.
    const uint32_t count = WordAt(bytes, 8), originals = WordAt(bytes, 12), translations = WordAt(bytes, 16);
    // The seven words of the .mo header.
    std::vector<size_t> words = {0, 4, 8, 12, 16, 20, 24};
    // Both tables have `count` entries of two words, a length and an offset, which makes 2 * count
    // words in each. The text bytes they point to have no byte order and stay as they are.
    for (uint32_t i = 0; i < 2 * count; ++i) {
        words.push_back(originals + 4 * i);
        words.push_back(translations + 4 * i);
    }
    // WordAt has read the word before PutWord overwrites it. Each place must be listed once, since
    // a second turn would put the old order back.
    for (size_t at : words)
        PutWord(bytes, at, WordAt(bytes, at), true);
    return bytes;
}

TEST(Catalogue, ReadsWhatMsgfmtWritesInEitherByteOrderAndRefusesDamage) {
    const std::string built = FileBytes(std::string(ZENTROVA_LOCALE_DIR) + "/ja/LC_MESSAGES/zentrova.mo");
    // The header is 28 bytes long, and the lines below read words from it without checking.
    ASSERT_GT(built.size(), 28u);
    const uint32_t count = WordAt(built, 8), originals = WordAt(built, 12);
    // Gives a fresh copy of the good file with one word changed, so that each case has a single
    // fault.
    auto with = [&](size_t at, uint32_t value) {
        std::string damaged = built;
        PutWord(damaged, at, value);
        return damaged;
    };
    std::string latin1 = built;
    const size_t header = latin1.find("charset=UTF-8");
    ASSERT_NE(header, std::string::npos);
    // The new name is just as long as the old one, 13 bytes. A different length would shift the
    // texts behind it and break the offsets too, and the case would no longer test the character
    // set alone.
    latin1.replace(header, 13, "charset=CP932");

    // 27 bytes is one short of the header. In the originals table, `originals` is the first text's
    // length and `originals + 12` the second text's offset, as an entry takes eight bytes. The
    // length 0xFFFFFFF0 tests the bounds sum: added to an offset of 0x100 in 32 bits it would wrap
    // round to 0xF0 and seem to fit.
    const struct {
        const char* what;
        std::string bytes;
        bool read;
    } cases[] = {
        {"as built", built, true},
        {"big-endian", BigEndian(built), true},
        {"empty", "", false},
        {"short", built.substr(0, 27), false},
        {"another magic", with(0, 0x12345678), false},
        {"a later revision", with(4, 0x00020000), false},
        {"more texts than the file holds", with(8, count + 1000), false},
        {"a table beyond the end", with(12, static_cast<uint32_t>(built.size())), false},
        {"a text beyond the end", with(originals + 12, static_cast<uint32_t>(built.size() - 2)), false},
        {"a text longer than the file", with(originals, 0xFFFFFFF0u), false},
        {"not UTF-8", latin1, false},
        {"cut short", built.substr(0, built.size() / 2), false},
    };
    for (const auto& c : cases) {
        CCatalogue catalogue;
        std::string error;
        EXPECT_EQ(catalogue.Parse(c.bytes, &error), c.read) << c.what << ": " << error;
        if (c.read) {
            // An ASSERT, since the next line dereferences what Find returns, and that is null for
            // an unknown text.
            ASSERT_NE(catalogue.Find("START"), nullptr) << c.what;
            EXPECT_EQ(*catalogue.Find("START"), "スタート") << c.what;
            EXPECT_EQ(catalogue.Find("画面設定"), nullptr) << c.what << ": an untranslated text is not in it";
        } else {
            // A refused file must leave nothing behind, not even the entries that could be read
            // before the fault, and must give a reason.
            EXPECT_EQ(catalogue.Size(), 0u) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}

TEST(Catalogue, ADamagedCatalogueIsOneLineAndTheGameKeepsItsOwnTexts) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zentrova-damaged-locale";
    std::filesystem::create_directories(folder / "ja" / "LC_MESSAGES");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Use opens it.
    std::ofstream(folder / "ja" / "LC_MESSAGES" / "zentrova.mo") << "not a catalogue at all";
    std::string error;
    // Unlike a missing catalogue, one that is there but cannot be read makes Use return false.
    EXPECT_FALSE(CLanguage::Use({"ja_JP.UTF-8"}, folder.string(), &error));
    // The message has to name the file, so that the player can tell which one is damaged.
    EXPECT_NE(error.find((folder / "ja" / "LC_MESSAGES" / "zentrova.mo").string()), std::string::npos)
        << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(CLanguage::Shown(), "");
    EXPECT_STREQ(Tr("START"), "START");
    std::filesystem::remove_all(folder);
}

TEST(Settings, TheLanguageSettingIsAutoEnOrJa) {
    // Case does not matter, so EN gives "en". A language that is not offered and an empty value
    // both leave "auto" and give one warning; a file without the line gives none.
    const struct {
        const char* line;
        const char* language;
        bool warned;
    } cases[] = {{"", "auto", false},
                 {"language = ja", "ja", false},
                 {"language = EN", "en", false},
                 {"language=auto", "auto", false},
                 {"language = fr", "auto", true},
                 {"language =", "auto", true}};
    for (const auto& c : cases) {
        CSettings settings;
        std::vector<std::string> warnings;
        settings.Parse(c.line, "settings.ini", &warnings);
        EXPECT_EQ(settings.Language, c.language) << c.line;
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.line;
    }
}

// The environment start-up reads, and the catalogue it then shows.
class LanguageTest : public EndingFixture {
protected:
    // The language is dropped first, while the fixture is still whole.
    void TearDown() override {
        ForgetLanguage();
        EndingFixture::TearDown();
    }

    static void StartUnder(const Variables& variables) {
        // Asked() without a lookup reads the process's own environment, so this object must live
        // until Use has been called. The variables are restored on return, but the chosen
        // catalogue stays.
        const ScopedEnvironment environment(variables);
        std::string error;
        ASSERT_TRUE(CLanguage::Use(CLanguage::Asked(), ZENTROVA_LOCALE_DIR, &error)) << error;
    }

    struct Drawn {
        std::string text;
        float x, y;
    };
    static std::vector<Drawn> TextsDrawn(int font) {
        std::vector<Drawn> drawn;
        // After a whole Frame() the finished drawing is found in the previous frame's log, not in
        // the current one. The font tells the menu or ending texts from other text on the screen.
        for (const kit::DrawRecord& draw : kit::PreviousFrameLog().draws) {
            if (draw.kind == kit::DrawKind::Text && draw.handle == font)
                drawn.push_back({draw.text, draw.x1, draw.y1});
        }
        return drawn;
    }

    // Every text the ending draws until its last row is on its way, each with where it was first drawn.
    std::map<std::string, Drawn> EndingTexts() {
        new CEnding();
        std::map<std::string, Drawn> texts;
        // The ending may also finish by itself, so the pointer is checked before each read of its
        // clock.
        while (Ending() != nullptr && Ending()->fCreditTime < 68.0f) {
            Frame();
            for (const Drawn& drawn : TextsDrawn(World().hFontEnding))
                texts.emplace(drawn.text, drawn);
        }
        return texts;
    }

    // The title's prompt and its menu, then the pause's menu.
    std::vector<std::string> MenuTexts() {
        // The order of the list is what the caller compares: the prompt, the two title entries,
        // then the two pause entries.
        std::vector<std::string> texts;
        new CTitle();
        Frame();
        Press({kit::Key::Z});
        Press({kit::Key::Z});
        Press({kit::Key::Z});
        for (const Drawn& drawn : TextsDrawn(World().hFontMenu)) {
            texts.push_back(drawn.text);
            const int width = kit::TextWidth(World().hFontMenu, drawn.text);
            // The position is cut to a whole pixel: a text 201 wide gives 299.5 and stands at 299.
            EXPECT_EQ(drawn.x, static_cast<int>((800 - width) * 0.5))
                << drawn.text << " stands at the centre";
        }
        Press({kit::Key::Z});
        for (const Drawn& drawn : TextsDrawn(World().hFontMenu))
            texts.push_back(drawn.text);
        // The title has to go before the pause is made, or its texts would be logged in the same
        // font and end up in the list again.
        World().ClearAllButGameSystem();
        World().pSystemListList->Clear();
        SpawnAfterEntry();
        new CGameSystem(CGameSystem::kModePause);
        Frame();
        for (const Drawn& drawn : TextsDrawn(World().hFontMenu)) {
            texts.push_back(drawn.text);
            // The pause texts are only held to the right edge, so that a longer translation does
            // not run off the 800-pixel screen.
            EXPECT_LE(drawn.x + kit::TextWidth(World().hFontMenu, drawn.text), 800) << drawn.text;
        }
        return texts;
    }
};

bool HasJapanese(const std::string& text) {
    // These are lead bytes of three-byte UTF-8 sequences: E3 for kana and Japanese punctuation, E4
    // to E9 for kanji, EF for full-width forms. E2 is left out on purpose, as the dash in "— Cast
    // —" begins with it and also stands in English rows. Later bytes of a sequence lie between 80
    // and BF, so they cannot match by chance.
    return text.find_first_of("\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEF") != std::string::npos;
}

// Rows of names and links, the same in every language.
const std::set<int> kNameRows = {3, 7, 26, 27, 30, 33};

TEST_F(LanguageTest, TheEndingUnderEachLocale) {
    const struct {
        const char* lang;
        bool english;
    } cases[] = {{"en_US.UTF-8", true}, {"ja_JP.UTF-8", false}, {"C", false}, {"POSIX", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        StartUnder({{"LANG", c.lang}});
        const std::map<std::string, Drawn> texts = EndingTexts();
        for (int k = 0; k < kCreditRowCount; ++k) {
            const std::string row = CreditRows[k];
            // A row should appear unchanged when the language is not English, when it is a row of
            // names, or when it has no Japanese to translate. Any other row must be missing, its
            // translation being drawn in its place.
            const bool same = !c.english || kNameRows.count(k) || !HasJapanese(row);
            EXPECT_EQ(texts.count(row) == 1, same || row.empty()) << "row " << k << ": " << row;
        }
        for (const auto& [text, drawn] : texts) {
            const int right = static_cast<int>(drawn.x) + kit::TextWidth(World().hFontEnding, text);
            EXPECT_GE(drawn.x, 0) << text;
            EXPECT_LE(right, 800) << text << " runs off the screen";
            // Catches a row that was left untranslated: Japanese in the English ending is accepted
            // only if it is one of the name rows.
            if (c.english && HasJapanese(text)) {
                bool aName = false;
                for (int k : kNameRows)
                    aName = aName || text == CreditRows[k];
                EXPECT_TRUE(aName) << text << " is Japanese in English";
            }
        }
        if (c.english) {
            EXPECT_EQ(texts.count("Made in December 2026"), 1u);
            EXPECT_EQ(texts.count("    — Cast —"), 1u);
            EXPECT_EQ(texts.count("    — Production, Design, Code and Art —"), 1u);
        } else {
            // Comparing whole sets also finds texts that should not be there, which the row-by-row
            // check above cannot see. Rows that occur twice count once on both sides.
            std::set<std::string> drawn;
            for (const auto& entry : texts)
                drawn.insert(entry.first);
            EXPECT_EQ(drawn, std::set<std::string>(std::begin(CreditRows), std::end(CreditRows)))
                << "the rows as they are, and nothing else";
        }
        Ending()->fPictTime = 100.0f;
        // The next case makes an ending of its own, so the objects of this one are cleared away
        // first.
        World().ClearAllButGameSystem();
        World().pSystemListList->Clear();
    }
}

TEST_F(LanguageTest, TheMenusUnderEachLocale) {
    // The third case shows that the C locale keeps LANGUAGE from counting, the fourth that LC_ALL
    // overrides a LANG of C. Without a catalogue the menus are in English, as those own texts are.
    const struct {
        Variables variables;
        std::vector<std::string> texts;
    } cases[] = {
        {{{"LANG", "ja_JP.UTF-8"}}, {"Zキーを押してください", "スタート", "終了", "再開", "タイトルへ"}},
        {{{"LANG", "en_US.UTF-8"}}, {"Press Z Key", "START", "EXIT", "PLAY", "TITLE"}},
        {{{"LANG", "C"}, {"LANGUAGE", "ja"}}, {"Press Z Key", "START", "EXIT", "PLAY", "TITLE"}},
        {{{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "C"}},
         {"Zキーを押してください", "スタート", "終了", "再開", "タイトルへ"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts[1]);
        StartUnder(c.variables);
        EXPECT_EQ(MenuTexts(), c.texts);
        World().ClearAllButGameSystem();
        World().pSystemListList->Clear();
        // MenuTexts ends with the pause menu open. Its object and the pause flag are removed here,
        // so that the next case's title does not start in a paused game.
        World().pGameSystemList->Clear();
        World().PauseFlag = 0;
    }
}

} // namespace
