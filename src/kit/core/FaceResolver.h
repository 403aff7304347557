// Face names to font files through fontconfig, with the kit's own aliases: the Windows gothic
// names, an empty name and any unknown name all end at a face that has Japanese glyphs.
#pragma once

#include <string>

#include <fontconfig/fontconfig.h>

namespace kit::core {

class FaceResolver {
public:
    struct FaceFile {
        std::string path; // empty when no font at all was found
        int index = 0;    // face inside a collection (.ttc)
    };

    FaceResolver();
    FaceResolver(const FaceResolver&) = delete;
    FaceResolver& operator=(const FaceResolver&) = delete;
    ~FaceResolver();

    FaceFile Resolve(const std::string& face);

private:
    FcPattern* Match(FcPattern* pattern);
    FcPattern* MatchFamily(const std::string& family);
    FcPattern* MatchAnyJapanese();

    FcConfig* config_ = nullptr;
};

} // namespace kit::core
