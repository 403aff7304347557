// A world for the ending: the heroine and a stage when a test wants them, the ending's pieces read
// back from their lists, and the game run frame by frame until a clock or a condition is reached.
#pragma once

#include <typeinfo>
#include <vector>

#include "PlayerFixture.h"
#include "enemy/Enemy01.h"
#include "flow/Script.h"
#include "flow/System.h"
#include "flow/Title.h"
#include "scene/Ending.h"
#include "scene/EndingInBlack.h"
#include "scene/EndingOutBlack.h"
#include "scene/EndingPct.h"
#include "scene/EndingStr.h"

class EndingFixture : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        GiveRealSounds();
    }

    static CEnding* Ending() {
        const std::vector<CEnding*> endings = TasksOf<CEnding>(*World().pSystemListList);
        return endings.size() == 1 ? endings[0] : nullptr;
    }
    static std::vector<CEndingStr*> Texts() { return TasksOf<CEndingStr>(*World().pEndingStrList); }
    static std::vector<CEndingPct*> Pictures() { return TasksOf<CEndingPct>(*World().pEndingPctList); }
    static std::vector<CEndingOutBlack*> OutBlacks() {
        return TasksOf<CEndingOutBlack>(*World().pEndingStrList);
    }
    static bool TitleAlone() {
        const CTaskList& system = *World().pSystemListList;
        return World().AllObjCount() == 1 && system.Count() == 1 &&
               typeid(*system.pSentinel->pNext) == typeid(CTitle);
    }
    static bool TitleShown() { return !TasksOf<CTitle>(*World().pSystemListList).empty(); }

    // Frames until the ending's picture clock has passed `seconds`; false if the ending ended first.
    bool RunEndingUntil(float seconds) {
        for (int guard = 0; guard < 6000; ++guard) {
            if (Ending() == nullptr) {
                return false;
            }
            if (Ending()->fPictTime > seconds) {
                return true;
            }
            Frame();
        }
        return false;
    }

    // A stage in play: the HUD, the heroine after her entry, an enemy, a running script and a score.
    void PlayAStage() {
        new CSystem();
        SpawnAfterEntry();
        new CEnemy01(kit::Vec3{440.0f, 300.0f, 400.0f}, nullptr, 10, 0);
        World().pScript = new CScript;
        World().pScript->Hold = 0;
        World().Score = 4200;
    }
};
