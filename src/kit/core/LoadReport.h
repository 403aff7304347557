// Saying what could not be loaded: one line on stderr per file, however often it is asked for,
// with what the game does without it. A player with a damaged install learns which file to mend
// without a flood of lines.
#pragma once

#include <string>

namespace kit::core {

// "kit: PATH is missing; CONSEQUENCE" (or "is empty", "cannot be read", "is damaged or not KIND"),
// judged from what is at `path` now. Nothing when PATH was already reported.
void ReportUnloadable(const std::string& path, const std::string& kind, const std::string& consequence);
// "kit: PATH WHAT", for a file that was read but cannot be used as asked. Once per PATH as above.
void ReportUnusable(const std::string& path, const std::string& what);

} // namespace kit::core
