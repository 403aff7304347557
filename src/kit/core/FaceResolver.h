// Face names to font files through fontconfig: the Windows gothic names stand for IPAGothic, then
// Noto Sans CJK JP, and an empty name or one without Japanese glyphs ends at those faces too. A file
// is taken only when the file itself says it is the family asked for: fontconfig's cache may still
// name a file by what it held before it was replaced.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fontconfig/fontconfig.h>

namespace kit::core {

class FaceResolver {
public:
    struct FaceFile {
        std::string path; // empty when no font at all was found
        int index = 0;    // face inside a collection (.ttc)
    };

    // Fontconfig's set-up as the user has it ($FONTCONFIG_FILE and the rest).
    FaceResolver();
    FaceResolver(const FaceResolver&) = delete;
    FaceResolver& operator=(const FaceResolver&) = delete;
    ~FaceResolver();

    FaceFile Resolve(const std::string& face);

private:
    // What a font file says of itself, read from the file and not from the cache.
    struct FileFacts {
        bool readable = false;
        bool japanese = false;
        std::vector<std::string> families;
    };

    FaceFile Find(const std::string& face);
    FaceFile FindFamily(const std::string& family);
    FaceFile FindAnyJapanese();
    bool FileIs(FcPattern* font, const std::string& family);
    const FileFacts& FactsOf(const FaceFile& file);
    FcFontSet* Sort(FcPattern* pattern);

    FcConfig* config_ = nullptr;
    std::map<std::string, FaceFile> resolved_;
    std::map<std::pair<std::string, int>, FileFacts> facts_;
};

} // namespace kit::core
