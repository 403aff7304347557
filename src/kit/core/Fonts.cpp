// Fonts: FreeType faces at a pixel size, glyphs rasterised on first use into the font's atlas,
// and the layout both backends draw from. Edged types carry a dilated copy of each glyph as
// their outline. Fonts of one face file share one opened face, each with a size of its own: the
// game makes all its fonts from one large Japanese face, and every opening of it maps and reads
// the file's tables again.
#include "core/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/FaceResolver.h"
#include "core/GlyphAtlas.h"
#include "core/TextureStore.h"
#include "core/Utf8.h"

namespace kit::core {
namespace {

// Creates fonts and turns UTF-8 text into quads that point into atlas textures. Create resolves a
// face name to a file, opens or reuses that face, gives the font a size object of its own and
// returns its index in one list as the id. Layout and TextWidth share one walk over the text,
// which rasterises a glyph when it is first met and later reads it from the font's map. Because
// fonts share faces, a font must activate its own size before FreeType calls that depend on size.
// Teardown goes fonts, then faces, then the library.
constexpr int kDefaultSize = 16;
// A larger request is refused with -1, not clamped.
constexpr int kMaxSize = 256;
constexpr int kEdgeWidth = 1;

struct Coverage {
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;
};

// A glyph may have neither quad, as a space does, and still move the pen by its advance. The quads
// are stored relative to the pen and the line's top; Placed adds the real position to a copy.
struct Glyph {
    FT_UInt index = 0;
    FT_Pos advance = 0; // 26.6
    bool hasBody = false, hasEdge = false;
    GlyphQuad body, edge;
};

bool IsEdged(FontType type) {
    return type == FontType::Edged || type == FontType::AntiAliasedEdged;
}

// Converts FreeType's bitmap to one byte per pixel, 0 to 255. Mono rows hold eight pixels a byte,
// highest bit first: x = 10 reads byte 1 shifted right by 5. Grey values are scaled by the highest
// level, so 256 greys pass unchanged. False for a blank bitmap leaves the glyph with its advance
// and no quad.
bool CopyBitmap(const FT_Bitmap& bitmap, Coverage& out) {
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pitch <= 0) return false;
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.w = static_cast<int>(bitmap.width);
    out.h = static_cast<int>(bitmap.rows);
    out.alpha.assign(static_cast<size_t>(out.w) * out.h, 0);
    const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (int y = 0; y < out.h; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.w; ++x) {
            const int value = mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x] * 255 / levels;
            out.alpha[static_cast<size_t>(y) * out.w + x] = static_cast<uint8_t>(value);
        }
    }
    return true;
}

// The outline: every pixel takes the strongest coverage within kEdgeWidth of it.
Coverage Dilate(const Coverage& body) {
    Coverage edge;
    // The copy needs room for the outline on both sides: a 10 x 12 body gives a 12 x 14 edge.
    edge.w = body.w + 2 * kEdgeWidth;
    edge.h = body.h + 2 * kEdgeWidth;
    edge.alpha.assign(static_cast<size_t>(edge.w) * edge.h, 0);
    for (int y = 0; y < body.h; ++y) {
        for (int x = 0; x < body.w; ++x) {
            const uint8_t value = body.alpha[static_cast<size_t>(y) * body.w + x];
            if (value == 0) continue;
            // Body pixel (x, y) lies at (x + 1, y + 1) in the edge, so offsets 0 to 2 reach its
            // neighbours on both sides without leaving the bitmap.
            for (int dy = 0; dy <= 2 * kEdgeWidth; ++dy) {
                uint8_t* row = &edge.alpha[static_cast<size_t>(y + dy) * edge.w + x];
                for (int dx = 0; dx <= 2 * kEdgeWidth; ++dx)
                    row[dx] = std::max(row[dx], value);
            }
        }
    }
    return edge;
}

class Font {
public:
    // `size` is the font's own size object on the shared `face`, which outlives the font.
    Font(FT_Face face, FT_Size size, FontType type) : face_(face), size_(size), type_(type) {
        // Metrics are in 1/64 pixel and are rounded up so no part of a line is cut. FreeType's
        // descender is negative below the baseline, hence the sign change: 845 and -180 give 14
        // and 3, a line height of 17.
        ascender_ = static_cast<int>((size->metrics.ascender + 63) >> 6);
        descender_ = static_cast<int>((-size->metrics.descender + 63) >> 6);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    // Must run while the face is still open, since closing a face also frees the sizes made on it.
    ~Font() { FT_Done_Size(size_); }

    FontType Type() const { return type_; }
    int LineHeight() const { return ascender_ + descender_; }

    void Layout(const std::string& utf8, std::vector<GlyphQuad>& out) {
        // Bodies wait until all outlines are out; otherwise a glyph's outline would be drawn over
        // the body of the one before it.
        std::vector<GlyphQuad> bodies;
        Walk(utf8, [&](const Glyph& glyph, int penX, int lineTop) {
            if (glyph.hasEdge) out.push_back(Placed(glyph.edge, penX, lineTop));
            if (glyph.hasBody) bodies.push_back(Placed(glyph.body, penX, lineTop));
        });
        out.insert(out.end(), bodies.begin(), bodies.end());
    }

    int TextWidth(const std::string& utf8) {
        return Walk(utf8, [](const Glyph&, int, int) {});
    }

private:
    static GlyphQuad Placed(GlyphQuad quad, int penX, int lineTop) {
        quad.dstX += penX;
        quad.dstY += lineTop;
        return quad;
    }

    // Calls `visit` for every glyph with its pen position; returns the widest line's advance.
    template <typename Visit> int Walk(const std::string& utf8, Visit visit) {
        FT_Pos pen = 0, widest = 0;
        int lineTop = 0;
        FT_UInt previous = 0;
        size_t at = 0;
        char32_t codePoint = 0;
        while (NextCodePoint(utf8, at, codePoint)) {
            if (codePoint == '\n') {
                // Each line is measured on its own, and clearing the previous glyph stops kerning
                // across the break.
                widest = std::max(widest, pen);
                pen = 0;
                previous = 0;
                lineTop += LineHeight();
                continue;
            }
            // The reference stays valid while later glyphs are added, because std::map does not
            // move its elements.
            const Glyph& glyph = GlyphFor(codePoint);
            pen += Kerning(previous, glyph.index);
            // The pen keeps its 1/64 fractions and is rounded only here, so errors don't add up:
            // after two advances of 666 (10.4 pixels) the third glyph lands at 21, not 20.
            visit(glyph, static_cast<int>((pen + 32) >> 6), lineTop);
            pen += glyph.advance;
            previous = glyph.index;
        }
        // The last line has no newline to record its width.
        widest = std::max(widest, pen);
        return static_cast<int>((widest + 32) >> 6);
    }

    FT_Pos Kerning(FT_UInt left, FT_UInt right) const {
        // Index 0 means both the start of a line and a character the face lacks, and neither is
        // kerned.
        if (!left || !right || !FT_HAS_KERNING(face_)) return 0;
        // Kerning is scaled by the face's active size, which another font may have changed since.
        FT_Activate_Size(size_);
        FT_Vector delta{0, 0};
        if (FT_Get_Kerning(face_, left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0;
        return delta.x;
    }

    // Failed rasterisations are kept too, so a bad glyph is not loaded again for every text.
    const Glyph& GlyphFor(char32_t codePoint) {
        auto found = glyphs_.find(codePoint);
        if (found != glyphs_.end()) return found->second;
        return glyphs_.emplace(codePoint, Rasterise(codePoint)).first->second;
    }

    Glyph Rasterise(char32_t codePoint) {
        Glyph glyph;
        glyph.index = FT_Get_Char_Index(face_, codePoint);
        // The types without anti-aliasing render to one bit per pixel and may use bitmaps embedded
        // in the face; the others ask for grey outlines and skip embedded bitmaps.
        const bool plain = type_ == FontType::Plain || type_ == FontType::Edged;
        const FT_Int32 flags =
            FT_LOAD_RENDER | (plain ? FT_LOAD_TARGET_MONO : (FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP));
        FT_Activate_Size(size_);
        // On failure the glyph has no advance either, so it takes no room in the line.
        if (FT_Load_Glyph(face_, glyph.index, flags) != 0) return glyph;
        // The slot belongs to the shared face and the next load overwrites it, so the pixels are
        // copied out before anything else is loaded.
        const FT_GlyphSlot slot = face_->glyph;
        glyph.advance = slot->advance.x;
        Coverage body;
        if (!CopyBitmap(slot->bitmap, body)) return glyph;
        const int left = slot->bitmap_left;
        // FreeType counts bitmap_top upwards from the baseline, while quads count down from the
        // line's top: ascender 14 and bitmap_top 11 give 3.
        const int top = ascender_ - slot->bitmap_top;
        glyph.hasBody = Store(body, left, top, false, glyph.body);
        if (IsEdged(type_))
            glyph.hasEdge = Store(Dilate(body), left - kEdgeWidth, top - kEdgeWidth, true, glyph.edge);
        return glyph;
    }

    // Leaves `quad` untouched on failure; the caller keeps the result as hasBody or hasEdge, so
    // such a quad is never laid out.
    bool Store(const Coverage& coverage, int left, int top, bool edge, GlyphQuad& quad) {
        GlyphAtlas::Slot slot;
        if (!atlas_.Place(coverage.w, coverage.h, coverage.alpha, slot)) return false;
        quad = GlyphQuad{slot.texture, slot.x, slot.y, coverage.w, coverage.h, left, top, edge};
        return true;
    }

    FT_Face face_;
    FT_Size size_;
    FontType type_;
    int ascender_ = 0, descender_ = 0;
    std::map<char32_t, Glyph> glyphs_;
    GlyphAtlas atlas_;
};

struct FontSystem {
    FontSystem() {
        // The store must outlive the atlases that free their pages into it.
        Textures();
        // With a null library every Create returns -1, and the other calls find no font.
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    FontSystem(const FontSystem&) = delete;
    FontSystem& operator=(const FontSystem&) = delete;
    ~FontSystem() {
        Clear();
        if (library) FT_Done_FreeType(library);
    }

    // The face opened from `file`, opened on first asking; null when FreeType can't read it.
    FT_Face Face(const FaceResolver::FaceFile& file) {
        // Keyed by file, not by requested name, so two names that resolve to one file share a
        // face. A failed opening is not recorded and is tried again next time.
        const auto key = std::make_pair(file.path, file.index);
        auto found = faces.find(key);
        if (found != faces.end()) return found->second;
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return nullptr;
        return faces.emplace(key, face).first->second;
    }

    // Fonts go first because their destructors release sizes on these faces. Ids start again from
    // 0 afterwards, so an id kept from before may name a new font.
    void Clear() {
        fonts.clear();
        for (const auto& [key, face] : faces)
            FT_Done_Face(face);
        faces.clear();
    }

    // Null for an id out of range and for a deleted font alike.
    Font* Get(int font) {
        if (font < 0 || font >= static_cast<int>(fonts.size())) return nullptr;
        return fonts[font].get();
    }

    FT_Library library = nullptr;
    FaceResolver resolver;
    std::map<std::pair<std::string, int>, FT_Face> faces; // by file and face index
    std::vector<std::unique_ptr<Font>> fonts;
};

FontSystem& System() {
    static FontSystem system;
    return system;
}

} // namespace

int FontLibrary::Create(const std::string& face, int size, int, FontType type) {
    FontSystem& system = System();
    if (size <= 0) size = kDefaultSize;
    if (size > kMaxSize || !system.library) return -1;
    const int typeValue = static_cast<int>(type);
    if (typeValue < 0 || typeValue > static_cast<int>(FontType::AntiAliasedEdged)) return -1;
    const FaceResolver::FaceFile file = system.resolver.Resolve(face);
    if (file.path.empty()) return -1;
    FT_Face ftFace = system.Face(file);
    FT_Size ftSize = nullptr;
    if (!ftFace || FT_New_Size(ftFace, &ftSize) != 0) return -1;
    // FT_Set_Pixel_Sizes changes whichever size is active, so the new one must be activated first
    // or another font on this face would be rescaled. Until a Font owns the size, a failure has to
    // free it here.
    if (FT_Activate_Size(ftSize) != 0 || FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(size)) != 0) {
        FT_Done_Size(ftSize);
        return -1;
    }
    system.fonts.push_back(std::make_unique<Font>(ftFace, ftSize, type));
    return static_cast<int>(system.fonts.size()) - 1;
}

void FontLibrary::Delete(int font) {
    // The slot is emptied, not erased, so the ids of later fonts stay the same.
    if (System().Get(font)) System().fonts[font].reset();
}

bool FontLibrary::Valid(int font) const {
    return System().Get(font) != nullptr;
}

FontType FontLibrary::Type(int font) const {
    const Font* found = System().Get(font);
    return found ? found->Type() : FontType::Plain;
}

// An unknown id appends nothing and leaves `out` as it was.
void FontLibrary::Layout(int font, const std::string& utf8, std::vector<GlyphQuad>& out) {
    if (Font* found = System().Get(font)) found->Layout(utf8, out);
}

int FontLibrary::TextWidth(int font, const std::string& utf8) {
    Font* found = System().Get(font);
    return found ? found->TextWidth(utf8) : 0;
}

int FontLibrary::LineHeight(int font) {
    const Font* found = System().Get(font);
    return found ? found->LineHeight() : 0;
}

std::string FontLibrary::ResolveFaceFile(const std::string& face) {
    return System().resolver.Resolve(face).path;
}

void FontLibrary::Clear() {
    System().Clear();
}

FontLibrary& Fonts() {
    static FontLibrary library;
    return library;
}

} // namespace kit::core
