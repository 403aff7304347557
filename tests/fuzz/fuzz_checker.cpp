// Feeds arbitrary bytes to the stage checker in a headless world: every input gets its list of
// problems, never a crash. Each line is played for two seconds, enough to reach every path that
// plays a line without making each input slow.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/Globals.h"
#include "app/World.h"
#include "flow/ScriptChecker.h"
#include "kit/kit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kit::Config config;
    config.backend = kit::BackendKind::Headless;
    if (kit::Init(config) != 0) {
        return -1;
    }
    g_hFontDefault = kit::CreateFont("", 12, -1, kit::FontType::Plain);
    g_pWorld = new CWorld;
    g_pWorld->HiScoreFile = CHiScoreFile();
    g_pWorld->SetupCamera();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    CScriptChecker(2.0f).Check(in);
    return 0;
}
