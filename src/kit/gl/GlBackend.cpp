// Placeholder until the gl backend lands.
#include <cstdio>

#include "Backend.h"

namespace kit {
std::unique_ptr<Backend> MakeGlBackend() { return nullptr; }
int RunGlStartDialog(const StartDialogText&, int* windowMode) {
    *windowMode = 1;
    return 1;
}
} // namespace kit
