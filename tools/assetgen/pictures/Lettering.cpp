// Text through Pango in the game's gothic face.
#include "Lettering.h"

#include <pango/pangocairo.h>

#include "Shapes.h"

namespace pictures {

namespace {

// IPAGothic first; Noto Sans CJK JP stands in where it is missing. Logos use the proportional cut of
// the same gothic, which sets Latin capitals tighter than the fixed-pitch one.
constexpr const char* kFaces = "IPAGothic, Noto Sans CJK JP";
constexpr const char* kLogoFaces = "IPAPGothic, IPAGothic, Noto Sans CJK JP";

class Layout {
public:
    Layout(cairo_t* cr, const std::string& text, const TextStyle& style)
        : layout_(pango_cairo_create_layout(cr)) {
        PangoFontDescription* font = pango_font_description_from_string(style.logo ? kLogoFaces : kFaces);
        pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
        pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(layout_, font);
        pango_font_description_free(font);
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes,
                               pango_attr_letter_spacing_new(static_cast<int>(style.spacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout_, attributes);
        pango_attr_list_unref(attributes);
        pango_layout_set_text(layout_, text.c_str(), -1);
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout_, &ink, &logical);
        ink_ = ink;
    }
    ~Layout() { g_object_unref(layout_); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // Moves to the point that puts the ink's centre on (cx, cy) and adds the glyphs to the path.
    void PathCentred(cairo_t* cr, double cx, double cy) const {
        cairo_move_to(cr, cx - ink_.x - ink_.width / 2.0, cy - ink_.y - ink_.height / 2.0);
        pango_cairo_layout_path(cr, layout_);
    }
    TextBox Ink() const { return {static_cast<double>(ink_.width), static_cast<double>(ink_.height)}; }

private:
    PangoLayout* layout_;
    PangoRectangle ink_{};
};

} // namespace

TextBox MeasureText(cairo_t* cr, const std::string& text, const TextStyle& style) {
    return Layout(cr, text, style).Ink();
}

void DrawTextCentred(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy,
                     Rgb colour, double alpha) {
    Layout layout(cr, text, style);
    cairo_new_path(cr);
    layout.PathCentred(cr, cx, cy);
    SetColour(cr, colour, alpha);
    cairo_fill(cr);
}

void DrawLogoText(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy, Rgb top,
                  Rgb bottom, Rgb glow, double outline) {
    Layout layout(cr, text, style);
    const TextBox box = layout.Ink();
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The glow: widening, fading strokes stand in for a blur.
    for (int ring = 6; ring >= 1; --ring) {
        cairo_new_path(cr);
        layout.PathCentred(cr, cx, cy);
        cairo_set_line_width(cr, outline * 2 + ring * style.size * 0.05);
        SetColour(cr, glow, 0.07);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    layout.PathCentred(cr, cx, cy);
    cairo_set_line_width(cr, outline * 2);
    SetColour(cr, palette::kNightBlack, 0.95);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, cy - box.height / 2, 0, cy + box.height / 2);
    AddStop(fill, 0.0, top, 1.0);
    AddStop(fill, 1.0, bottom, 1.0);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_restore(cr);
}

} // namespace pictures
