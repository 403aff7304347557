// Initial values of the process-wide switches.
#include "app/Globals.h"

#ifdef ZENTROVA_DEBUG_BUILD
int g_DebugBuild = 1;
#else
int g_DebugBuild = 0;
#endif

int g_bWindowMode = 1;
int g_hFontDefault = -1;
