// A relative XDG variable is ignored, as the XDG base directory rules say.
#include "app/UserFolders.h"

#include <cstdlib>

namespace {

std::string Folder(const char* variable, const char* underHome) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') {
        return std::string(xdg) + "/zentrova";
    }
    const char* home = std::getenv("HOME");
    return home && home[0] != '\0' ? std::string(home) + underHome + "/zentrova" : std::string();
}

} // namespace

std::string CUserFolders::Data() {
    return Folder("XDG_DATA_HOME", "/.local/share");
}

std::string CUserFolders::Config() {
    return Folder("XDG_CONFIG_HOME", "/.config");
}
