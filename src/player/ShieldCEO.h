// The CEO's rescue in the final boss's event: over the heroine downed at the centre his picture fades
// in, bursts in light as the music changes, revives her with all her lives, and then stands round her
// as a shield that catches enemy bullets and sends the reflectable ones back as her own weapons.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CBullet;
class CPlayer;

class CShieldCEO : public CMover {
public:
    explicit CShieldCEO(CPlayer* player);
    int Move() override;
    void Draw() override;

    // Every bullet that can hit and lies strictly inside the circle is destroyed; a reflectable one
    // comes back mirrored at the circle's edge.
    void Reflect();

    kit::Vec3 scrPos;
    int iImage = 0; // 0 portrait, 1 burst of light, 2 shield, 3 shield flashing on a hit
    float fRadius = 90.0f;
    float fAlpha = 0.0f;
    float fTime = 0.0f;
    float fScale = 1.0f;
    int Reflected = 0;
    int End = 0; // fade out and go
    CPlayer* pPlayer;

private:
    int FadeOut();
    void FadeInOverHer();
    void BurstIntoLight();
    void Revive();
    void Shield();
    void SendBack(CBullet& bullet) const;
};
