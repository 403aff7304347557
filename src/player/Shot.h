// The common base of the shots fired by the heroine's side; all of them live in the shot list.
#pragma once

#include "task/Task.h"

class CShot : public CMover {
protected:
    explicit CShot(CTaskList* list) : CMover(list) {}
};
