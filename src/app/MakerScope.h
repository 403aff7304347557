// Who is making things just now: the stage line whose enemy, entry or formation acts, and the attack
// kind firing. Enemies, entries, bullets and lasers made meanwhile copy it, so a hit on the heroine
// can be traced to the line and the attack behind it. It changes nothing in play.
#pragma once

class CMakerScope {
public:
    // The line (0 for none) and the attack kind (-1 for none) until the scope ends; then the world
    // has again what it had before.
    CMakerScope(int line, int attack);
    ~CMakerScope();
    CMakerScope(const CMakerScope&) = delete;
    CMakerScope& operator=(const CMakerScope&) = delete;

private:
    int outerLine_;
    int outerAttack_;
};
