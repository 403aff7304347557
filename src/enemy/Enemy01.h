// The ordinary enemy: a coloured sphere that moves by a numbered pattern, fires by an attack kind,
// shows a gauge when large, and breaks apart with debris, sound and score when its hit points run out.
#pragma once

#include "enemy/Enemy.h"

class CEnemy01 : public CEnemy {
public:
    CEnemy01(const kit::Vec3& pos, CEnemyFormation* pFormation, int iType, int iPattern);
    ~CEnemy01() override;
    int Move() override;
    void Draw() override;

    // 0 (and every reference to it let go) once an enemy that has been in view leaves the play area.
    int CheckEscape();
    // Debris pieces around the body, as a destruction or a boss's change of stage makes them.
    void ScatterDebris(int pieces);
    // One of the world's sound effects, panned to the enemy's place on screen.
    void PlayPanned(int hSe) const;

private:
    void CountDownLockWait();
    int Live();
    int Destroy();
    int DieAsBoss();
    void SplitIntoFive();
    void LeaveFormation();
    void DrawBody();
    void DrawGauge() const;
    void DrawDebug() const;
};
