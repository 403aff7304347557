// Feeds arbitrary bytes to the stage script reader: every line is kept or skipped, never a crash,
// and the entries it keeps match its count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "flow/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CScript script;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    script.Load(in);
    int kept = 0;
    for (const CScriptEntry* e = script.pSentinel->pNext; e != script.pSentinel; e = e->pNext) {
        ++kept;
    }
    if (kept != script.EntryCount) {
        std::abort();
    }
    return 0;
}
