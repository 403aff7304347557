// The generated pictures: every catalogue file decodes with the kit's own PNG decoder at the size its
// grid cut needs; sprites have clean alpha with no dark fringe; full screens are solid; every cell
// of an animation holds a frame of its own; each side's fire keeps its colour; the shield bubble is
// clear where the heroine is; the title picture is calm where the title's text goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/ImageTable.h"

namespace {

// Haze: a sprite meant to be faint on its own (smoke that stacks up), with no solid body.
enum class Kind { Sprite, Haze, Solid };

struct Expected {
    const char* file;
    int across, down, cellW, cellH;
    Kind kind;
};

constexpr Expected kPictures[] = {
    {"shot.png", 1, 1, 28, 10, Kind::Sprite},
    {"enemy_bullet_01.png", 1, 1, 14, 14, Kind::Sprite},
    {"enemy_bullet_02.png", 1, 1, 16, 16, Kind::Sprite},
    {"reflect_bullet_01.png", 1, 1, 14, 14, Kind::Sprite},
    {"reflect_bullet_02.png", 1, 1, 16, 16, Kind::Sprite},
    {"sidewinder.png", 1, 3, 13, 41, Kind::Sprite},
    {"sidewinder_barner.png", 1, 3, 9, 35, Kind::Sprite},
    {"explode01.png", 6, 1, 50, 50, Kind::Sprite},
    {"explode02.png", 5, 1, 100, 100, Kind::Sprite},
    {"sidewinder_effect.png", 1, 1, 32, 32, Kind::Haze},
    {"spark.png", 1, 30, 3, 3, Kind::Sprite},
    {"laser.png", 1, 1, 24, 12, Kind::Sprite},
    {"reflect_laser.png", 1, 1, 24, 12, Kind::Sprite},
    {"lockon_sight01.png", 1, 1, 201, 201, Kind::Sprite},
    {"lockon_sight02.png", 1, 1, 141, 141, Kind::Sprite},
    {"oru_face.png", 4, 1, 50, 50, Kind::Sprite},
    {"score_board.png", 1, 1, 800, 54, Kind::Solid},
    {"black.png", 1, 1, 800, 600, Kind::Solid},
    {"white.png", 1, 1, 800, 600, Kind::Solid},
    {"title01.png", 1, 1, 800, 600, Kind::Solid},
    {"title02.png", 1, 1, 800, 600, Kind::Solid},
    {"oru_title03.png", 1, 1, 800, 600, Kind::Solid},
    {"oru_pict001.png", 1, 1, 400, 740, Kind::Solid},
    {"oru_pict002.png", 1, 1, 360, 520, Kind::Sprite},
    {"oru_pict003.png", 1, 1, 360, 520, Kind::Sprite},
    {"oru_pict004.png", 1, 1, 360, 520, Kind::Sprite},
    {"oru_pict005.png", 1, 1, 360, 520, Kind::Sprite},
    {"oru_pict006.png", 1, 1, 400, 740, Kind::Solid},
    {"oru_loop.png", 1, 1, 30, 30, Kind::Sprite},
    {"ceo_01.png", 1, 1, 320, 320, Kind::Sprite},
    {"ceo_02.png", 1, 1, 200, 200, Kind::Sprite},
    {"ceo_03.png", 1, 1, 200, 200, Kind::Sprite},
    {"ceo_04.png", 1, 1, 200, 200, Kind::Sprite},
    {"oru_hit_loop.png", 1, 1, 24, 24, Kind::Sprite},
    {"oru_crash_loop.png", 1, 1, 64, 64, Kind::Sprite},
    {"oru_gameover.png", 1, 1, 800, 600, Kind::Solid},
    {"pause.png", 1, 1, 400, 100, Kind::Sprite},
    {"stage_name01.png", 1, 1, 300, 40, Kind::Sprite},
    {"stage_name02.png", 1, 1, 340, 40, Kind::Sprite},
    {"icon.png", 1, 1, 128, 128, Kind::Sprite},
};

bool Load(const std::string& file, kit::core::Texture& image) {
    return kit::core::DecodePngFile(std::string(ZENTROVA_DATA_DIR) + "/graph/" + file, image);
}

const uint8_t* PixelAt(const kit::core::Texture& image, int x, int y) {
    return &image.rgba[(static_cast<size_t>(y) * image.w + x) * 4];
}

int Brightest(const uint8_t* pixel) {
    return std::max({pixel[0], pixel[1], pixel[2]});
}

// Counts transparent pixels that sit beside a clearly visible, coloured pixel yet are black
// themselves: under bilinear filtering they would draw a dark rim round the sprite.
int DarkFringePixels(const kit::core::Texture& image) {
    int fringe = 0;
    for (int y = 0; y < image.h; ++y) {
        for (int x = 0; x < image.w; ++x) {
            const uint8_t* pixel = PixelAt(image, x, y);
            if (pixel[3] != 0 || Brightest(pixel) >= 8) continue;
            bool besideColour = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= image.w || ny >= image.h) continue;
                    const uint8_t* near = PixelAt(image, nx, ny);
                    besideColour = besideColour || (near[3] >= 64 && Brightest(near) >= 64);
                }
            }
            fringe += besideColour ? 1 : 0;
        }
    }
    return fringe;
}

TEST(Pictures, EveryCatalogueFileHasTheSizeOfItsCut) {
    for (const Expected& picture : kPictures) {
        SCOPED_TRACE(picture.file);
        kit::core::Texture image;
        ASSERT_TRUE(Load(picture.file, image));
        EXPECT_EQ(image.w, picture.across * picture.cellW);
        EXPECT_EQ(image.h, picture.down * picture.cellH);
    }
}

TEST(Pictures, SpritesHaveCleanAlphaAndSolidsHaveNone) {
    for (const Expected& picture : kPictures) {
        SCOPED_TRACE(picture.file);
        kit::core::Texture image;
        ASSERT_TRUE(Load(picture.file, image));
        int transparent = 0, solid = 0, visible = 0;
        for (size_t i = 3; i < image.rgba.size(); i += 4) {
            transparent += image.rgba[i] == 0 ? 1 : 0;
            solid += image.rgba[i] >= 192 ? 1 : 0;
            visible += image.rgba[i] >= 32 ? 1 : 0;
        }
        const int pixels = image.w * image.h;
        if (picture.kind == Kind::Solid) {
            EXPECT_EQ(transparent, 0);
            EXPECT_EQ(solid, pixels) << "a full picture must be opaque everywhere";
        } else {
            EXPECT_GT(transparent, 0) << "a sprite needs a transparent surround";
            if (picture.kind == Kind::Haze) {
                EXPECT_EQ(solid, 0) << "haze stays faint";
                EXPECT_GT(visible, pixels / 8) << "but it shows";
            } else {
                EXPECT_GT(solid, 0) << "a sprite needs a solid body";
            }
            EXPECT_EQ(DarkFringePixels(image), 0);
        }
    }
}

TEST(Pictures, EveryCellOfAGridHoldsItsOwnFrame) {
    for (const Expected& picture : kPictures) {
        if (picture.across * picture.down == 1) continue;
        SCOPED_TRACE(picture.file);
        kit::core::Texture image;
        ASSERT_TRUE(Load(picture.file, image));
        std::vector<std::vector<uint8_t>> cells;
        for (int cell = 0; cell < picture.across * picture.down; ++cell) {
            const int left = (cell % picture.across) * picture.cellW,
                      top = (cell / picture.across) * picture.cellH;
            std::vector<uint8_t> pixels;
            for (int y = top; y < top + picture.cellH; ++y) {
                const uint8_t* row = PixelAt(image, left, y);
                pixels.insert(pixels.end(), row, row + picture.cellW * 4);
            }
            bool visible = false;
            for (size_t i = 3; i < pixels.size(); i += 4)
                visible = visible || pixels[i] > 0;
            EXPECT_TRUE(visible) << "cell " << cell << " is empty";
            cells.push_back(std::move(pixels));
        }
        for (size_t cell = 1; cell < cells.size(); ++cell) {
            EXPECT_NE(cells[cell], cells[cell - 1]) << "cell " << cell << " repeats the one before";
        }
    }
}

// Her fire is cool, the enemies' hot, the reflections gold: the mean colour of the visible pixels,
// weighted by alpha, must lean the right way.
TEST(Pictures, EachSidesFireKeepsItsColour) {
    enum class Lean { Cool, Hot, Gold };
    const struct {
        const char* file;
        Lean lean;
    } cases[] = {
        {"shot.png", Lean::Cool},
        {"oru_hit_loop.png", Lean::Cool},
        {"enemy_bullet_01.png", Lean::Hot},
        {"enemy_bullet_02.png", Lean::Hot},
        {"laser.png", Lean::Hot},
        {"reflect_bullet_01.png", Lean::Gold},
        {"reflect_bullet_02.png", Lean::Gold},
        {"reflect_laser.png", Lean::Gold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        kit::core::Texture image;
        ASSERT_TRUE(Load(c.file, image));
        double sum[3] = {0, 0, 0};
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            for (int k = 0; k < 3; ++k)
                sum[k] += image.rgba[i + k] * (image.rgba[i + 3] / 255.0);
        }
        const double r = sum[0], g = sum[1], b = sum[2];
        switch (c.lean) {
        case Lean::Cool:
            EXPECT_GT(b, r * 1.2);
            break;
        case Lean::Hot:
            EXPECT_GT(r, g * 1.2);
            break;
        case Lean::Gold:
            EXPECT_GT(std::min(r, g), b * 1.2);
            break;
        }
    }
}

double Luminance(const uint8_t* pixel) {
    return 0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2];
}

// The shield is drawn centred on the heroine at 3/4 opacity for the whole second half of the
// final boss: its middle must stay clear so her whole figure reads through it, inside a solid
// rim; the hit picture flashes brighter at the rim, and is just as clear inside.
TEST(Pictures, TheShieldBubbleIsClearInsideASolidRim) {
    constexpr double kCentre = 100, kRadius = 90;
    constexpr double kCeoBottom = 50; // he sits at the top edge, above this line
    double rimLight[2] = {0, 0};
    const char* const files[] = {"ceo_03.png", "ceo_04.png"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(files[i]);
        kit::core::Texture image;
        ASSERT_TRUE(Load(files[i], image));
        ASSERT_EQ(image.w, 200);
        int densest = 0;
        double cover = 0;
        int inside = 0;
        for (int y = 0; y < image.h; ++y) {
            for (int x = 0; x < image.w; ++x) {
                const double d = std::hypot(x + 0.5 - kCentre, y + 0.5 - kCentre);
                const uint8_t* pixel = PixelAt(image, x, y);
                if (d < kRadius * 0.6 && y >= kCeoBottom) {
                    densest = std::max<int>(densest, pixel[3]);
                    cover += pixel[3];
                    ++inside;
                }
                if (d > kRadius * 0.85 && d < kRadius * 1.1)
                    rimLight[i] += pixel[3] / 255.0 * Brightest(pixel);
            }
        }
        EXPECT_LE(densest, 16) << "the middle, where she is, stays clear";
        EXPECT_LE(cover / inside, 4.0);
        int solid = 0, samples = 0;
        for (int degree = 0; degree < 360; degree += 2) {
            const double angle = degree * 3.14159265 / 180;
            const int x = static_cast<int>(kCentre + std::cos(angle) * (kRadius - 2.5));
            const int y = static_cast<int>(kCentre + std::sin(angle) * (kRadius - 2.5));
            if (y < kCeoBottom && std::fabs(x - kCentre) < 30) continue;
            ++samples;
            solid += PixelAt(image, x, y)[3] >= 224 ? 1 : 0;
        }
        EXPECT_GE(solid, samples * 95 / 100) << "the rim is a solid ring";
    }
    EXPECT_GT(rimLight[1], rimLight[0] * 1.2) << "hit, the rim flashes";
}

// The title draws its menu (START to EXIT) down the left, x 60-300 and y 250-570, and "Press Z
// Key" centred at y 330, in orange: under them the key visual is plain night, no stars, grid or
// glow to fight the letters.
TEST(Pictures, TheTitlePictureIsCalmWhereTheTitlesTextGoes) {
    kit::core::Texture image;
    ASSERT_TRUE(Load("oru_title03.png", image));
    const struct {
        const char* what;
        int left, top, right, bottom;
    } areas[] = {{"the menu", 60, 250, 300, 570}, {"Press Z Key", 290, 320, 510, 370}};
    for (const auto& area : areas) {
        SCOPED_TRACE(area.what);
        // A smooth sky may darken or lighten across the area; a star, a grid line or an edge is a
        // step between neighbouring pixels.
        double steepest = 0, brightest = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const double l = Luminance(PixelAt(image, x, y));
                steepest = std::max({steepest, std::fabs(l - Luminance(PixelAt(image, x + 1, y))),
                                     std::fabs(l - Luminance(PixelAt(image, x, y + 1)))});
                brightest = std::max(brightest, l);
            }
        }
        EXPECT_LE(steepest, 3.0) << "no detail to read through";
        EXPECT_LE(brightest, 64) << "dark enough for the orange letters";
    }
}

} // namespace
