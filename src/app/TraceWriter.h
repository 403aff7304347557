// The per-frame trace: one JSON object per line with the frame's lists, flags, scores, music and
// the sounds it started, for tests and tools to read a run frame by frame.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "kit/kit.h"

class CPlayer;
class CTask;
class CTaskList;
class CWorld;

class CTraceWriter {
public:
    CTraceWriter() = default;
    ~CTraceWriter();
    CTraceWriter(const CTraceWriter&) = delete;
    CTraceWriter& operator=(const CTraceWriter&) = delete;

    // False when the file can't be created.
    bool Open(const std::string& path);
    // One line for the frame just updated; `sounds` holds the sound calls it made.
    void Write(int frame, const CWorld& world, const std::vector<kit::SoundEvent>& sounds);

private:
    void WriteLists(const CWorld& world);
    void WriteContinues(const CWorld& world);
    void WritePractice(const CWorld& world);
    void WriteMenus(const CWorld& world);
    void WriteSystemTasks(const CWorld& world);
    void WriteTaskNames(const CTaskList& list, bool& first);
    void WritePlayer(const CWorld& world);
    void WriteLastHit(const CPlayer& player);
    void WriteSight(const CWorld& world);
    void WriteScript(const CWorld& world);
    void WriteEnding(const CWorld& world);
    void WriteEnemies(const CWorld& world);
    void WriteBoss(const CWorld& world);
    void WriteShield(const CWorld& world);
    void WriteBgm(const CWorld& world);
    void WriteSounds(const std::vector<kit::SoundEvent>& sounds);
    void Key(const char* name);
    void String(const std::string& text);
    void Number(double value);
    void Number(int value);
    void NumberOrNull(bool present, int value);
    const std::string& ClassName(const CTask& task);

    std::FILE* file_ = nullptr;
    std::string line_;
    std::map<std::type_index, std::string> classNames_;
};
