// The task framework: every game object is a task that lives in exactly one task list, which moves,
// draws and deletes it. CMover is the base of every game object and links it at its list's tail.
#pragma once

class CTask {
public:
    CTask() = default;
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;
    virtual ~CTask() = default;
    // Nonzero keeps the task; 0 asks its list to unlink and delete it.
    virtual int Move() { return 1; }
    virtual void Draw() {}

    CTask* pNext = nullptr;
    CTask* pPrev = nullptr;
};

// A circular list through a sentinel; walks run in creation order.
class CTaskList : public CTask {
public:
    CTaskList();
    ~CTaskList() override;
    int Move() override;
    void Draw() override;
    void Clear();
    // Deletes every task but `kept`, which may be the task whose Move is running.
    void ClearAllBut(const CTask* kept);
    void LinkAtTail(CTask* task);
    int Count() const;

    CTask* pSentinel;

private:
    static void Unlink(CTask* task);
};

class CMover : public CTask {
protected:
    // Concrete game objects pass the one list their class belongs to.
    explicit CMover(CTaskList* list) { list->LinkAtTail(this); }
};
