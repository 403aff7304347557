// The process-wide switches and the default font, set at start-up and read everywhere.
#pragma once

extern int g_bWindowMode;  // 1 = windowed, 0 = full screen
extern int g_DebugBuild;   // the build's debug switch: debug view, debug keys, the kit's log
extern int g_hFontDefault; // small default font for the FPS line and debug labels
