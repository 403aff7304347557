// Task lists: the walk with deletion and creation mid-walk, the draw walk, and clearing order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeTask.h"
#include "task/Task.h"

namespace {

using Log = std::vector<std::string>;

TEST(TaskList, EmptyListDoesNothing) {
    CTaskList list;
    EXPECT_EQ(list.Move(), 1);
    list.Draw();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.pSentinel->pNext, list.pSentinel);
    EXPECT_EQ(list.pSentinel->pPrev, list.pSentinel);
}

// B's end must unlink and delete it without losing the way to C, and the delete has to come before
// C moves, not after the walk.
TEST(TaskList, TaskEndingMidWalkIsDeletedBeforeTheNextMoves) {
    // Declared before the list in each test, because deleting a task writes to the log and the
    // list's destructor deletes the tasks still in it.
    Log log;
    CTaskList list;
    new CProbeTask(&list, "A", &log);
    auto* b = new CProbeTask(&list, "B", &log);
    new CProbeTask(&list, "C", &log);
    b->keep = false;
    list.Move();
    list.Draw();
    EXPECT_EQ(log, (Log{"move A", "move B", "delete B", "move C", "draw A", "draw C"}));
    EXPECT_EQ(list.Count(), 2);
}

TEST(TaskList, TaskEndingOnItsFirstFrameIsNeverDrawn) {
    Log log;
    CTaskList list;
    new CProbeTask(&list, "A", &log);
    static_cast<CProbeTask*>(list.pSentinel->pNext)->keep = false;
    list.Move();
    list.Draw();
    EXPECT_EQ(log, (Log{"move A", "delete A"}));
}

// A task may clear its own list around itself mid-walk, then hand over to a task it creates, and end.
TEST(TaskList, ATaskClearingAllButItselfMidWalkHandsOverCleanly) {
    Log log;
    CTaskList list;
    new CProbeTask(&list, "A", &log);
    auto* b = new CProbeTask(&list, "B", &log);
    new CProbeTask(&list, "C", &log);
    b->keep = false;
    b->onMove = [&] {
        // Clears from the tail, so C goes before A. The walk may only read B's next link after B
        // has moved: one saved earlier would point to the deleted C, and would miss the new task.
        list.ClearAllBut(b);
        new CProbeTask(&list, "next", &log);
    };
    list.Move();
    EXPECT_EQ(log, (Log{"move A", "move B", "delete C", "delete A", "delete B", "move next"}));
    EXPECT_EQ(list.Count(), 1);
}

// A new task is linked at the tail, so it becomes B's next while B is still moving, and the walk
// reaches it before coming back to the sentinel.
TEST(TaskList, TaskCreatedByTheLastTaskMovesInTheSameWalk) {
    Log log;
    CTaskList list;
    new CProbeTask(&list, "A", &log);
    auto* b = new CProbeTask(&list, "B", &log);
    bool spawned = false;
    b->onMove = [&] {
        // Keeps B to one child however often it moves.
        if (!spawned) {
            spawned = true;
            new CProbeTask(&list, "child", &log);
        }
    };
    list.Move();
    EXPECT_EQ(log, (Log{"move A", "move B", "move child"}));
}

TEST(TaskList, TaskCreatedIntoAWalkedListWaitsForTheNextFrame) {
    Log log;
    CTaskList walked;
    CTaskList walking;
    auto* a = new CProbeTask(&walking, "A", &log);
    a->onMove = [&] { new CProbeTask(&walked, "late", &log); };
    // This list's walk is already over when A adds to it, so the new task is drawn this frame
    // without having moved.
    walked.Move();
    walking.Move();
    walked.Draw();
    EXPECT_EQ(log, (Log{"move A", "draw late"}));
}

TEST(TaskList, ClearDeletesFromTheTailAndLeavesTheListUsable) {
    Log log;
    CTaskList list;
    for (const char* name : {"A", "B", "C"}) {
        new CProbeTask(&list, name, &log);
    }
    list.Clear();
    EXPECT_EQ(log, (Log{"delete C", "delete B", "delete A"}));
    EXPECT_EQ(list.Count(), 0);
    new CProbeTask(&list, "D", &log);
    list.Move();
    EXPECT_EQ(log.back(), "move D");
}

TEST(TaskList, LinksStayConsistentThroughChurn) {
    Log log;
    CTaskList list;
    std::vector<CProbeTask*> tasks;
    for (int i = 0; i < 8; ++i) {
        tasks.push_back(new CProbeTask(&list, std::to_string(i), &log));
    }
    // Ends tasks 0, 3 and 6, the head among them, which leaves five of the eight.
    for (int i = 0; i < 8; i += 3) {
        tasks[static_cast<size_t>(i)]->keep = false;
    }
    list.Move();
    ASSERT_EQ(list.Count(), 5);
    // Goes by the links, not the vector, which still holds pointers to the three deleted tasks.
    // The first and last tasks' neighbour is the sentinel, so its two links are checked too.
    for (CTask* t = list.pSentinel->pNext; t != list.pSentinel; t = t->pNext) {
        EXPECT_EQ(t->pNext->pPrev, t);
        EXPECT_EQ(t->pPrev->pNext, t);
    }
}

TEST(TaskList, DestroyingTheListDeletesEveryTask) {
    Log log;
    {
        // The inner scope destroys the list while the log is still alive to be compared.
        CTaskList list;
        new CProbeTask(&list, "A", &log);
        new CProbeTask(&list, "B", &log);
    }
    EXPECT_EQ(log, (Log{"delete B", "delete A"}));
}

} // namespace
