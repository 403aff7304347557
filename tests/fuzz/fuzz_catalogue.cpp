// Feeds arbitrary bytes to the catalogue reader as a .mo file: it reads them or refuses them with
// a reason and nothing kept, never reading outside the bytes, and what it read it can look up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CCatalogue catalogue;
    std::string error;
    const bool read = catalogue.Parse(bytes, &error);
    if (read != error.empty() || (!read && catalogue.Size() != 0)) {
        std::abort();
    }
    for (const std::string_view text : {std::string_view("START"), std::string_view(bytes).substr(0, 16)}) {
        const std::string* shown = catalogue.Find(text);
        if (shown != nullptr && shown->empty()) {
            std::abort();
        }
    }
    return 0;
}
