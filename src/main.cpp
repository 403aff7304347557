// Zentrova's entry point: reads the command line and runs the game.
#include <cstdio>
#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    CCommandLine options;
    std::string error;
    if (!options.Parse(argc, argv, &error)) {
        std::fprintf(stderr, "zentrova: %s; %s\n", error.c_str(), CCommandLine::UsageLine());
        return 2;
    }
    if (options.Help) {
        std::fputs(CCommandLine::Usage(), stdout);
        return 0;
    }
    return CApplication(options).Run();
}
