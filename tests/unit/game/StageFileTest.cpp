// The first stage's file as the game reads it: its lines in time order within three minutes, no
// boss and no ending yet, and every size class, colour, entry and formation kind in play.
#include <fstream>
#include <set>
#include <string>

#include "GameFixture.h"
#include "flow/Script.h"

namespace {

constexpr int kThreeMinutes = 1800; // script ticks of a tenth of a second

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

TEST_F(StageFileTest, LinesRunInTimeOrderWithinThreeMinutes) {
    EXPECT_GE(script_.EntryCount, 30);
    int previous = 0;
    ForEachEntry([&](const CScriptEntry& e) {
        EXPECT_GE(e.Time, previous) << "a line out of order would stop the rest of the stage";
        EXPECT_LE(e.Time, kThreeMinutes);
        previous = e.Time;
    });
}

TEST_F(StageFileTest, NoBossNoEndingYet) {
    ForEachEntry([](const CScriptEntry& e) {
        EXPECT_EQ(e.pfnEnding, nullptr);
        EXPECT_EQ(e.pfnBlack, nullptr);
        const int type = TypeOf(e);
        EXPECT_TRUE(type % 10 < 3 || type % 10 > 5) << "type " << type << " would hold the stage";
    });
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
    EXPECT_EQ(sizes, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(colours, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(entryKinds, (std::set<int>{5, 9}));
    EXPECT_EQ(formationKinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11}));
    EXPECT_GE(patterns.size(), 8u);
}

} // namespace
