// How the effects are drawn: "full", as designed, or "light", which a renderer drawing on the
// processor can finish within a frame. The look is drawn, never played: the world, its random
// stream, the trace and every replay are the same in both; only what the effects ask the kit to
// draw differs. "auto" picks light for a software renderer and full for everything else.
#pragma once

#include <string>

class CEffectsLook {
public:
    enum class Setting { Auto, Full, Light };

    // "auto", "full" or "light", in any case; false for anything else.
    static bool ParseSetting(const std::string& word, Setting* out);
    static const char* SettingName(Setting setting);
    // Mesa's renderers that draw on the processor: llvmpipe, softpipe, swrast.
    static bool IsSoftwareRenderer(const std::string& renderer);

    // `renderer` is the kit's name for what draws (empty: nothing does, as on the headless
    // backend); `askedBy` names where a setting other than auto came from ("--effects", the
    // settings file), for the line that says why.
    void Choose(Setting setting, const std::string& renderer, const std::string& askedBy);
    // A new choice at run time, on the same renderer.
    void Set(Setting setting, const std::string& askedBy);

    bool Light() const { return light_; }
    Setting Asked() const { return setting_; }
    // What is drawn and why, in a few words: light (auto: the renderer "llvmpipe (...)" draws in
    // software); full (--effects asks for it; the renderer "..." is not a software one).
    std::string Why() const;

private:
    Setting setting_ = Setting::Auto;
    std::string renderer_;
    std::string askedBy_;
    bool light_ = false;
};
