// What each stage command creates. The script calls these with the line's position (x, y, 400) and
// its numbers; each is the one place where its command meets the class it brings on stage.
#pragma once

#include "kit/kit.h"

void CreateScriptEnemy(kit::Vec3 pos, int type, int pattern);
void CreateScriptEntry(kit::Vec3 pos, int kind, int type);
void CreateScriptFormation(kit::Vec3 pos, const int* param);
void CreateScriptEnding();
void CreateScriptBlack();
