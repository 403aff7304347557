// The world's 21 task lists by their field names, in declaration order: the one table that the
// world hash and the trace both walk.
#pragma once

#include <array>

class CTaskList;
class CWorld;

struct NamedTaskList {
    const char* name;
    const CTaskList* list;
};

std::array<NamedTaskList, 21> WorldListNames(const CWorld& world);
