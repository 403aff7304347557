// The first stage's file as the game reads it: six to eight minutes of waves in time order, two or
// three mid-bosses, the final boss, then the fade to black that brings the ending; and every size
// class, colour, movement pattern, entry and formation kind the game has.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "flow/Script.h"

namespace {

constexpr int kSixMinutes = 3600; // script ticks of a tenth of a second
constexpr int kEightMinutes = 4800;
constexpr int kFinalBoss = 45;

class StageFileTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        std::ifstream file(std::string(ZENTROVA_SOURCE_DIR) + "/data/script/script01.txt");
        ASSERT_TRUE(file.is_open());
        script_.Load(file);
    }

    template <typename Visit> void ForEachEntry(Visit visit) const {
        for (const CScriptEntry* e = script_.pSentinel->pNext; e != script_.pSentinel; e = e->pNext) {
            visit(*e);
        }
    }

    // The type code a line brings on stage, or -1 for a line that brings no enemy.
    static int TypeOf(const CScriptEntry& e) {
        if (e.pfnEnemy != nullptr) {
            return e.Param[0];
        }
        if (e.pfnEntry != nullptr || e.pfnFormation != nullptr) {
            return e.Param[1];
        }
        return -1;
    }

    CScript script_;
};

TEST_F(StageFileTest, LinesRunInTimeOrder) {
    EXPECT_GE(script_.EntryCount, 80);
    int previous = 0;
    ForEachEntry([&](const CScriptEntry& e) {
        EXPECT_GE(e.Time, previous) << "a line out of order would stop the rest of the stage";
        previous = e.Time;
    });
}

// The waves run six to eight minutes of clock up to the boss; mid-bosses hold the clock on top of
// that. After the boss comes only the fade to black, which brings the ending itself.
TEST_F(StageFileTest, MidBossesThenTheFinalBossThenTheEnding) {
    std::vector<const CScriptEntry*> lines;
    ForEachEntry([&](const CScriptEntry& e) { lines.push_back(&e); });
    int midBosses = 0;
    size_t boss = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        const int type = TypeOf(*lines[i]);
        if (type == kFinalBoss) {
            ASSERT_EQ(boss, lines.size()) << "one final boss";
            boss = i;
        } else if (type % 10 >= 3 && type % 10 <= 5) {
            ++midBosses;
        }
    }
    ASSERT_LT(boss, lines.size());
    EXPECT_GE(midBosses, 2);
    EXPECT_LE(midBosses, 3);
    EXPECT_GE(lines[boss]->Time, kSixMinutes);
    EXPECT_LE(lines[boss]->Time, kEightMinutes);
    ASSERT_EQ(lines.size(), boss + 2);
    EXPECT_NE(lines[boss + 1]->pfnBlack, nullptr);
}

TEST_F(StageFileTest, EverySizeClassColourEntryAndFormationKindTakesPart) {
    std::set<int> sizes, colours, entryKinds, formationKinds, patterns;
    ForEachEntry([&](const CScriptEntry& e) {
        sizes.insert(TypeOf(e) / 10 % 10);
        const int units = TypeOf(e) % 10;
        colours.insert(units >= 6 ? 0 : units); // units 6 to 9 are green like 0
        if (e.pfnEnemy != nullptr) {
            patterns.insert(e.Param[1]);
        }
        if (e.pfnEntry != nullptr) {
            entryKinds.insert(e.Param[0]);
        }
        if (e.pfnFormation != nullptr) {
            formationKinds.insert(e.Param[0]);
        }
    });
    sizes.erase(-1); // the fade and the ending bring no enemy
    EXPECT_EQ(sizes, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    colours.erase(-1);
    EXPECT_EQ(colours, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(entryKinds, (std::set<int>{5, 9})); // a burst entry is the formation of kind 9
    EXPECT_EQ(formationKinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(patterns, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 100, 101}));
}

} // namespace
