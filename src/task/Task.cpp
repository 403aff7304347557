// The task list walks: move with deletion on the spot, draw, and clear from the tail.
#include "task/Task.h"

CTaskList::CTaskList() : pSentinel(new CTask) {
    pSentinel->pNext = pSentinel;
    pSentinel->pPrev = pSentinel;
}

CTaskList::~CTaskList() {
    Clear();
    delete pSentinel;
}

int CTaskList::Move() {
    CTask* task = pSentinel->pNext;
    while (task != pSentinel) {
        if (task->Move() != 0) {
            // Read the link after the call: a task created meanwhile at the tail is reached too.
            task = task->pNext;
            continue;
        }
        CTask* next = task->pNext;
        Unlink(task);
        delete task;
        task = next;
    }
    return 1;
}

void CTaskList::Draw() {
    for (CTask* task = pSentinel->pNext; task != pSentinel; task = task->pNext) {
        task->Draw();
    }
}

void CTaskList::Clear() {
    while (pSentinel->pPrev != pSentinel) {
        CTask* tail = pSentinel->pPrev;
        Unlink(tail);
        delete tail;
    }
}

void CTaskList::ClearAllBut(const CTask* kept) {
    CTask* task = pSentinel->pPrev;
    while (task != pSentinel) {
        CTask* previous = task->pPrev;
        if (task != kept) {
            Unlink(task);
            delete task;
        }
        task = previous;
    }
}

void CTaskList::LinkAtTail(CTask* task) {
    task->pNext = pSentinel;
    task->pPrev = pSentinel->pPrev;
    pSentinel->pPrev = task;
    task->pPrev->pNext = task;
}

int CTaskList::Count() const {
    int count = 0;
    for (const CTask* task = pSentinel->pNext; task != pSentinel; task = task->pNext) {
        ++count;
    }
    return count;
}

void CTaskList::Unlink(CTask* task) {
    task->pNext->pPrev = task->pPrev;
    task->pPrev->pNext = task->pNext;
}
