// Feeds arbitrary bytes to the stage checker in a headless world: every input gets its list of
// problems, never a crash. Each line is played for two seconds, enough to reach every path that
// plays a line without making each input slow.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "flow/ScriptChecker.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return CScriptChecker::StartWorld() ? 0 : -1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    CScriptChecker(2.0f).Check(in);
    return 0;
}
