// Face resolution: each family is looked for among fontconfig's candidates in its own order of
// preference, and a candidate counts only when its file, read afresh, is that family and can draw
// Japanese. So a cache that still names a replaced file by its old family costs one look at the
// file, and the next candidate is taken as though the cache had never offered it.
#include "core/FaceResolver.h"

#include <fontconfig/fcfreetype.h>

#include <string>
#include <string_view>

namespace kit::core {
namespace {

// The gothic the game asks for by its Windows names, and the faces that stand in for it.
constexpr std::string_view kGothicAliases[] = {"ＭＳ ゴシック", "MS Gothic", "ＭＳ Ｐゴシック", "MS PGothic",
                                               "MS UI Gothic"};
constexpr std::string_view kGothicFaces[] = {"IPAGothic", "Noto Sans CJK JP"};
// Hiragana "a": a face without it cannot draw the game's Japanese text.
constexpr FcChar32 kJapaneseProbe = 0x3042;

const FcChar8* Chars(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

bool IsGothicAlias(const std::string& face) {
    for (std::string_view alias : kGothicAliases) {
        if (face == alias) return true;
    }
    return false;
}

// Family names compare as fontconfig compares them: without regard to case or spaces.
std::string Folded(std::string_view name) {
    std::string folded;
    for (char c : name) {
        if (c == ' ') continue;
        folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

bool SameFamily(const FcChar8* name, const std::string& family) {
    return Folded(reinterpret_cast<const char*>(name)) == Folded(family);
}

// Fontconfig's (maybe stale) word for what a font is.
bool CacheNames(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (SameFamily(name, family)) return true;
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

FaceResolver::FaceResolver() : config_(FcInitLoadConfigAndFonts()) {}

FaceResolver::~FaceResolver() {
    if (config_) FcConfigDestroy(config_);
}

FaceResolver::FaceFile FaceResolver::Resolve(const std::string& face) {
    if (!config_) return {};
    auto found = resolved_.find(face);
    if (found == resolved_.end()) found = resolved_.emplace(face, Find(face)).first;
    return found->second;
}

// A named face counts only when it can draw Japanese; otherwise, and for the Windows gothic names,
// the gothic faces in turn, then any Japanese face.
FaceResolver::FaceFile FaceResolver::Find(const std::string& face) {
    if (!face.empty() && !IsGothicAlias(face)) {
        FaceFile file = FindFamily(face);
        if (!file.path.empty()) return file;
    }
    for (std::string_view gothic : kGothicFaces) {
        const std::string family(gothic);
        FaceFile file = FindFamily(family);
        if (!file.path.empty()) return file;
    }
    return FindAnyJapanese();
}

FaceResolver::FaceFile FaceResolver::FindFamily(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FAMILY, Chars(family));
    FaceFile file;
    if (FcFontSet* candidates = Sort(pattern)) {
        for (int i = 0; i < candidates->nfont && file.path.empty(); ++i) {
            FcPattern* font = candidates->fonts[i];
            if (CacheNames(font, family) && FileIs(font, family)) file = FileOf(font);
        }
        FcFontSetDestroy(candidates);
    }
    return file;
}

FaceResolver::FaceFile FaceResolver::FindAnyJapanese() {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FaceFile file;
    if (FcFontSet* candidates = Sort(pattern)) {
        for (int i = 0; i < candidates->nfont && file.path.empty(); ++i) {
            if (FileIs(candidates->fonts[i], "")) file = FileOf(candidates->fonts[i]);
        }
        FcFontSetDestroy(candidates);
    }
    return file;
}

// The file draws Japanese and, unless `family` is empty, is that family by its own word.
bool FaceResolver::FileIs(FcPattern* font, const std::string& family) {
    const FileFacts& facts = FactsOf(FileOf(font));
    if (!facts.readable || !facts.japanese) return false;
    if (family.empty()) return true;
    for (const std::string& own : facts.families) {
        if (SameFamily(Chars(own), family)) return true;
    }
    return false;
}

const FaceResolver::FileFacts& FaceResolver::FactsOf(const FaceFile& file) {
    const auto key = std::make_pair(file.path, file.index);
    auto found = facts_.find(key);
    if (found != facts_.end()) return found->second;
    FileFacts facts;
    int faces = 0;
    if (FcPattern* own =
            file.path.empty() ? nullptr : FcFreeTypeQuery(Chars(file.path), file.index, nullptr, &faces)) {
        facts.readable = true;
        FcCharSet* charset = nullptr;
        facts.japanese = FcPatternGetCharSet(own, FC_CHARSET, 0, &charset) == FcResultMatch &&
                         FcCharSetHasChar(charset, kJapaneseProbe);
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(own, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            facts.families.emplace_back(reinterpret_cast<char*>(name));
        FcPatternDestroy(own);
    }
    return facts_.emplace(key, std::move(facts)).first->second;
}

// Every font, best match first; the caller destroys the set.
FcFontSet* FaceResolver::Sort(FcPattern* pattern) {
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* candidates = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    return candidates;
}

} // namespace kit::core
