// Choosing the look of the effects and saying why.
#include "app/EffectsLook.h"

#include "app/Words.h"

bool CEffectsLook::ParseSetting(const std::string& word, Setting* out) {
    const std::string lower = CWords::Lower(word);
    for (const Setting setting : {Setting::Auto, Setting::Full, Setting::Light}) {
        if (lower == SettingName(setting)) {
            *out = setting;
            return true;
        }
    }
    return false;
}

const char* CEffectsLook::SettingName(Setting setting) {
    switch (setting) {
    case Setting::Full:
        return "full";
    case Setting::Light:
        return "light";
    case Setting::Auto:
        break;
    }
    return "auto";
}

// Mesa names its software renderers in the renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)",
// "softpipe", "Software Rasterizer" from the old swrast driver), also when another layer stands in
// front of them ("zink (llvmpipe ...)").
bool CEffectsLook::IsSoftwareRenderer(const std::string& renderer) {
    const std::string lower = CWords::Lower(renderer);
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (lower.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void CEffectsLook::Choose(Setting setting, const std::string& renderer, const std::string& askedBy) {
    renderer_ = renderer;
    Set(setting, askedBy);
}

void CEffectsLook::Set(Setting setting, const std::string& askedBy) {
    setting_ = setting;
    askedBy_ = askedBy;
    light_ = setting == Setting::Light || (setting == Setting::Auto && IsSoftwareRenderer(renderer_));
}

std::string CEffectsLook::Why() const {
    std::string renderer;
    if (renderer_.empty()) {
        renderer = "nothing is drawn on this backend";
    } else {
        renderer = "the renderer \"" + renderer_ + "\" " +
                   (IsSoftwareRenderer(renderer_) ? "draws in software" : "is not a software one");
    }
    const std::string look = light_ ? "light" : "full";
    if (setting_ == Setting::Auto) {
        return look + " (auto: " + renderer + ")";
    }
    return look + " (" + askedBy_ + " asks for it; " + renderer + ")";
}
