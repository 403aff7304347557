// One of the three small CEO options: the heroine places and switches them; they only hold their
// state and draw themselves while active.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CPlayerCEO : public CMover {
public:
    explicit CPlayerCEO(const kit::Vec3& pos);
    ~CPlayerCEO() override;
    void Draw() override;

    int hModel;
    int Active = 0;
    kit::Vec3 fPos;
    kit::Vec3 scrPos;
};
