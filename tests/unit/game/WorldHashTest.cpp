// The world hash and the list table behind it and the trace: every value a replay check relies on
// moves the hash, and what a check must not see leaves it alone.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "ProbeTask.h"
#include "app/WorldHash.h"
#include "app/WorldListNames.h"
#include "scene/Ending.h"
#include "scene/EndingPct.h"
#include "scene/EndingStr.h"
#include "task/Maths.h"

namespace {

// Takes the world's hash, changes one thing, takes it again and compares. Where a change must
// show, the hashes gather in a set and each new one has to differ from all before it; where it
// must not, the hash is compared with the one taken first. No frame runs in between, so a
// difference comes from the change itself and not from the world moving on.
class WorldHashTest : public GameFixture {
protected:
    std::vector<std::string> log_; // outlives the probes, which the world deletes in TearDown
};

// One step of a test: `apply` changes the world and `what` names the change if the hash fails to
// move.
struct Change {
    const char* what;
    std::function<void(CWorld&)> apply;
};

TEST_F(WorldHashTest, ListTableNamesEveryListOnce) {
    std::set<std::string> names;
    std::set<const CTaskList*> lists;
    for (const NamedTaskList& named : WorldListNames(World())) {
        names.insert(named.name);
        lists.insert(named.list);
    }
    // A set drops repeats, so two lists under one name would give fewer names than lists, and one
    // list under two names the reverse.
    EXPECT_EQ(names.size(), 21u);
    EXPECT_EQ(lists.size(), 21u);
    EXPECT_EQ(names.count("pSystemListList"), 1u);
    EXPECT_EQ(lists.count(World().pScoreList), 1u);
}

TEST_F(WorldHashTest, EachCheckedValueMovesTheHash) {
    const std::vector<Change> changes = {
        {"a task in the first list", [&](CWorld& w) { new CProbeTask(w.pPlayerList, "a", &log_); }},
        {"a task in the last list", [&](CWorld& w) { new CProbeTask(w.pScoreList, "b", &log_); }},
        {"score", [](CWorld& w) { w.Score += 100; }},
        {"high score", [](CWorld& w) { w.HiScore += 1; }},
        {"pause", [](CWorld& w) { w.PauseFlag = 1; }},
        {"one random draw", [](CWorld&) { Rand(); }},
        {"the player's hit point", [](CWorld& w) { w.PlayerHitPos.x += 0.5f; }},
    };
    std::set<uint64_t> seen = {WorldHash(World())};
    // Changes pile up and are not undone. insert() gives false for a hash already in the set, so a
    // change that leads back to an earlier hash fails as well as one that moves nothing.
    for (const Change& change : changes) {
        change.apply(World());
        EXPECT_TRUE(seen.insert(WorldHash(World())).second) << change.what;
    }
}

// The ending's pieces are made first, so that each change below is a change of value alone.
TEST_F(WorldHashTest, TheEndingsClocksTextsAndPicturesMoveTheHash) {
    // The pointers are kept to change fields directly.
    CEnding* ending = new CEnding();
    CEndingStr* row = new CEndingStr("row", CEndingStr::kCreditRow);
    CEndingPct* picture = new CEndingPct(2);
    const std::vector<Change> changes = {
        {"the pictures' clock", [&](CWorld&) { ending->fPictTime += 0.5f; }},
        {"the texts' clock", [&](CWorld&) { ending->fCreditTime += 0.5f; }},
        {"a skip", [&](CWorld&) { ending->Skipped = 1; }},
        {"a row's height", [&](CWorld&) { row->fY -= 1.0f; }},
        {"a picture's scale", [&](CWorld&) { picture->fScale += 0.01f; }},
        {"a picture's opacity", [&](CWorld&) { picture->fAlpha -= 1.0f; }},
    };
    std::set<uint64_t> seen = {WorldHash(World())};
    for (const Change& change : changes) {
        change.apply(World());
        EXPECT_TRUE(seen.insert(WorldHash(World())).second) << change.what;
    }
}

TEST_F(WorldHashTest, DisplayOnlyStateLeavesTheHashAlone) {
    const uint64_t before = WorldHash(World());
    World().FpsView = 1;
    World().DebugView = 1;
    World().CameraFov = 20.0f;
    EXPECT_EQ(WorldHash(World()), before);
}

TEST_F(WorldHashTest, SameStateSameHash) {
    const uint64_t first = WorldHash(World());
    // The score starts at 0, so this writes it twice and ends where it began: the hash follows the
    // values, not the writes.
    World().Score = 1234;
    World().Score = 0;
    EXPECT_EQ(WorldHash(World()), first);
}

} // namespace
