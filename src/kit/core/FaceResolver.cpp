// Face resolution: the alias rules live here as text and are loaded into a fontconfig
// configuration of our own, so they work without touching the user's font set-up.
#include "core/FaceResolver.h"

#include <string_view>

namespace kit::core {
namespace {

// The gothic the game asks for by its Windows names.
constexpr std::string_view kGothicAliases[] = {"ＭＳ ゴシック", "MS Gothic", "ＭＳ Ｐゴシック", "MS PGothic",
                                               "MS UI Gothic"};
constexpr std::string_view kGothicFaces[] = {"IPAGothic", "Noto Sans CJK JP"};
// Hiragana "a": a face without it cannot draw the game's Japanese text.
constexpr FcChar32 kJapaneseProbe = 0x3042;

std::string AliasConfiguration() {
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
    for (std::string_view alias : kGothicAliases) {
        xml += "<alias binding=\"strong\"><family>";
        xml += alias;
        xml += "</family><prefer>";
        for (std::string_view face : kGothicFaces) {
            xml += "<family>";
            xml += face;
            xml += "</family>";
        }
        xml += "</prefer></alias>\n";
    }
    xml += "</fontconfig>\n";
    return xml;
}

bool IsGothicAlias(const std::string& face) {
    for (std::string_view alias : kGothicAliases) {
        if (face == alias) return true;
    }
    return false;
}

bool HasJapanese(FcPattern* font) {
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch &&
           FcCharSetHasChar(charset, kJapaneseProbe);
}

bool HasFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
    }
    return false;
}

FaceResolver::FaceFile FileOf(FcPattern* font) {
    FaceResolver::FaceFile file;
    FcChar8* path = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch)
        file.path = reinterpret_cast<char*>(path);
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) file.index = index;
    return file;
}

} // namespace

FaceResolver::FaceResolver() {
    config_ = FcInitLoadConfigAndFonts();
    if (!config_) return;
    const std::string aliases = AliasConfiguration();
    FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(aliases.c_str()), FcFalse);
}

FaceResolver::~FaceResolver() {
    if (config_) FcConfigDestroy(config_);
}

FaceResolver::FaceFile FaceResolver::Resolve(const std::string& face) {
    if (!config_) return {};
    // A named face counts only when fontconfig found that very family (or our alias of it) and it
    // can draw Japanese; otherwise the gothic faces, then any Japanese face, then anything.
    if (!face.empty()) {
        if (FcPattern* font = MatchFamily(face)) {
            const bool accepted = HasJapanese(font) && (IsGothicAlias(face) || HasFamily(font, face));
            FaceFile file = FileOf(font);
            FcPatternDestroy(font);
            if (accepted) return file;
        }
    }
    for (std::string_view gothic : kGothicFaces) {
        const std::string family(gothic);
        if (FcPattern* font = MatchFamily(family)) {
            const bool accepted = HasJapanese(font) && HasFamily(font, family);
            FaceFile file = FileOf(font);
            FcPatternDestroy(font);
            if (accepted) return file;
        }
    }
    FaceFile file;
    if (FcPattern* font = MatchAnyJapanese()) {
        file = FileOf(font);
        FcPatternDestroy(font);
    }
    return file;
}

FcPattern* FaceResolver::Match(FcPattern* pattern) {
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    return font;
}

FcPattern* FaceResolver::MatchFamily(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    return Match(pattern);
}

FcPattern* FaceResolver::MatchAnyJapanese() {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    return Match(pattern);
}

} // namespace kit::core
