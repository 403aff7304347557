// Image loading: PNG round trips, grid cutting, BMP and TGA decoding and refusal of bad files.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "KitTestSupport.h"

namespace kit {
namespace {

using test::HeadlessKit;

// Exercises image decoding, grid cutting and texture lifetime with files built on the spot, so the
// expected pixels follow from the coordinates. PNG bytes are written, read back and damaged; small
// BMP and TGA files are assembled by hand in memory. Good input must come out as top-down RGBA,
// and damaged input must be refused. The grid tests go on to check the handles, the shared texture
// and the part of each cell that can show.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces what the file held, so one path can serve for many cases. The stream closes on return,
// and the caller can read the file straight away.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Points at four bytes, red first, inside the texture's own storage, so it is valid only while
// that storage is unchanged. There is no range check; x and y must lie in the picture.
const uint8_t* Pixel(const core::Texture& texture, int x, int y) {
    return &texture.rgba[(static_cast<size_t>(y) * texture.w + x) * 4];
}

TEST(PngCodec, WrittenPictureDecodesToTheSamePixels) {
    const core::Texture original = test::CoordinatePicture(19, 7);
    const std::string path = ::testing::TempDir() + "png_roundtrip.png";
    ASSERT_TRUE(core::WritePngFile(path, original));
    core::Texture decoded;
    ASSERT_TRUE(core::DecodeImageFile(path, decoded));
    EXPECT_EQ(decoded.w, 19);
    EXPECT_EQ(decoded.h, 7);
    EXPECT_EQ(decoded.rgba, original.rgba);
}

TEST(PngCodec, TruncatedOrCorruptFilesAreRefused) {
    const std::string path = test::WriteCoordinatePng("png_source.png", 40, 30);
    const std::vector<uint8_t> good = ReadBytes(path);
    // Guarantees that the fixed cuts and the byte offsets used below lie inside the file.
    ASSERT_GT(good.size(), 60u);
    std::vector<std::vector<uint8_t>> bad;
    // The cuts fall before, inside and just after the 8-byte signature, inside the header chunk,
    // and midway. The last drops the 12-byte end chunk and one byte of the chunk before it.
    for (size_t keep : {size_t{0}, size_t{7}, size_t{8}, size_t{30}, good.size() / 2, good.size() - 13}) {
        bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
    }
    // Damage starts past the signature and header chunk, which end at byte 33, and stops short of
    // the end chunk, so the file still looks like a PNG at both ends.
    std::vector<uint8_t> flipped = good;
    for (size_t i = 40; i < flipped.size() - 12; i += 7)
        flipped[i] ^= 0x5A;
    bad.push_back(flipped);
    // The width is stored high byte first at offset 16, after the signature and the chunk's length
    // and type.
    std::vector<uint8_t> huge = good;
    huge[16] = 0x7F; // width field: two billion pixels wide
    bad.push_back(huge);

    for (size_t i = 0; i < bad.size(); ++i) {
        core::Texture out;
        // Goes through the decoder directly and then through a file and LoadImage, since both must
        // refuse. The output must be left without pixels.
        EXPECT_FALSE(core::DecodeImageMemory(bad[i].data(), bad[i].size(), out)) << "case " << i;
        EXPECT_TRUE(out.rgba.empty());
        const std::string badPath = ::testing::TempDir() + "png_bad.png";
        WriteBytes(badPath, bad[i]);
        EXPECT_EQ(LoadImage(badPath), -1) << "case " << i;
    }
    EXPECT_EQ(LoadImage(::testing::TempDir() + "no_such_file.png"), -1);
}

TEST_F(HeadlessKit, GridCellsRunLeftToRightThenTopToBottomInConsecutiveHandles) {
    // 3 across, 2 down, cells of 8 x 5; five cells asked for.
    const std::string path = test::WriteCoordinatePng("grid.png", 24, 10);
    int handles[5] = {};
    ASSERT_EQ(LoadImageGrid(path, 5, 3, 2, 8, 5, handles), 0);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(handles[i], handles[0] + i);
    // The fourth cell starts the second row at (0, 5) and the fifth is at (8, 5); the sixth cell
    // of the grid is not asked for.
    const int expectedX[] = {0, 8, 16, 0, 8};
    const int expectedY[] = {0, 0, 0, 5, 5};
    for (int i = 0; i < 5; ++i) {
        const core::ImageEntry* entry = core::Images().Get(handles[i]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->x, expectedX[i]) << "cell " << i;
        EXPECT_EQ(entry->y, expectedY[i]) << "cell " << i;
        EXPECT_EQ(entry->texture, core::Images().Get(handles[0])->texture);
        int w = 0, h = 0;
        EXPECT_EQ(ImageSize(handles[i], &w, &h), 0);
        EXPECT_EQ(w, 8);
        EXPECT_EQ(h, 5);
    }
    // The shared texture stays until its last cell goes.
    const int texture = core::Images().Get(handles[0])->texture;
    for (int i = 0; i < 4; ++i)
        DeleteImage(handles[i]);
    EXPECT_NE(core::Textures().Get(texture), nullptr);
    // Only now does the last user of the texture go, and its id must stop resolving.
    DeleteImage(handles[4]);
    EXPECT_EQ(core::Textures().Get(texture), nullptr);
}

TEST_F(HeadlessKit, GridWithSillyCountsOrSizesFails) {
    const std::string path = test::WriteCoordinatePng("grid_small.png", 24, 10);
    struct Case {
        int count, across, down, w, h;
    };
    // After the zero and negative values come requests that do not fit: 7 cells from a grid of 6,
    // 3 * 9 = 27 pixels across a width of 24, 2 * 6 = 12 down a height of 10. In the last case the
    // products overflow 32 bits, so a check done in int could be fooled.
    const Case cases[] = {
        {0, 3, 2, 8, 5}, {-1, 3, 2, 8, 5}, {4, 0, 2, 8, 5}, {4, 3, -2, 8, 5},
        {4, 3, 2, 0, 5}, {4, 3, 2, 8, -5}, {7, 3, 2, 8, 5}, {4, 3, 2, 9, 5},
        {4, 3, 2, 8, 6}, {4, 4, 1, 8, 5},  {2, 1, 2, 8, 6}, {3, 1 << 30, 1 << 30, 1 << 30, 1},
    };
    for (const Case& c : cases) {
        int handles[8];
        // Filled with 99 so that a -1 found afterwards must have been written by the failing call.
        std::fill(std::begin(handles), std::end(handles), 99);
        EXPECT_EQ(LoadImageGrid(path, c.count, c.across, c.down, c.w, c.h, handles), -1)
            << c.count << " " << c.across << "x" << c.down << " of " << c.w << "x" << c.h;
        for (int i = 0; i < c.count && i < 8; ++i)
            EXPECT_EQ(handles[i], -1);
    }
    EXPECT_EQ(LoadImageGrid(path, 2, 2, 1, 8, 5, nullptr), -1);
}

// The visible part of a 10 x 10 cell at (10, 10) of a 30 x 30 picture that is transparent but for
// the texels listed: they and the bilinear reach of one texel around them, kept within the cell.
TEST(ImageVisiblePart, CoversEveryTexelASampleCanSeeAndNoMore) {
    struct Texel {
        int x, y;
    };
    struct Case {
        const char* what;
        std::vector<Texel> opaque;
        int x, y, w, h;
    };
    // For opaque texels from (12, 11) to (17, 16), one texel of reach gives 11 to 18 across and 10
    // to 17 down, hence 8 by 8. The texel at (9, 15) lies outside the cell but reaches column 10,
    // leaving a strip one wide and three high; the one at x 8 reaches only column 9, so nothing
    // shows.
    const Case cases[] = {
        {"nothing shows", {}, 10, 10, 0, 0},
        {"one texel in the middle", {{14, 15}}, 13, 14, 3, 3},
        {"a spread of texels", {{12, 11}, {17, 16}}, 11, 10, 8, 8},
        {"texels at the cell's corners", {{10, 10}, {19, 19}}, 10, 10, 10, 10},
        {"a neighbour's texel just left of the cell", {{9, 15}}, 10, 14, 1, 3},
        {"a neighbour's texel two texels away", {{8, 15}}, 10, 10, 0, 0},
        {"a texel just below the cell", {{15, 20}}, 14, 19, 3, 1},
    };
    for (const Case& c : cases) {
        core::Texture picture;
        picture.w = picture.h = 30;
        picture.rgba.assign(30 * 30 * 4, 0);
        // An alpha of 1 out of 255 already has to count as visible.
        for (const Texel& t : c.opaque)
            picture.rgba[(static_cast<size_t>(t.y) * 30 + t.x) * 4 + 3] = 1;
        core::ImageEntry entry{0, 10, 10, 10, 10, true};
        core::FindVisiblePart(entry, picture);
        EXPECT_EQ(entry.visibleX, c.x) << c.what;
        EXPECT_EQ(entry.visibleY, c.y) << c.what;
        EXPECT_EQ(entry.visibleW, c.w) << c.what;
        EXPECT_EQ(entry.visibleH, c.h) << c.what;
    }
}

TEST_F(HeadlessKit, LoadedPicturesKnowTheirVisiblePart) {
    core::Texture picture = test::CoordinatePicture(16, 8);
    // Clears the alpha bytes only, leaving the colours, so visibility must be judged by alpha.
    for (size_t i = 3; i < picture.rgba.size(); i += 4)
        picture.rgba[i] = 0;
    picture.rgba[(2 * 16 + 11) * 4 + 3] = 200; // in the second 8 x 8 cell only
    const std::string path = ::testing::TempDir() + "visible_part.png";
    ASSERT_TRUE(core::WritePngFile(path, picture));
    int cells[2] = {};
    ASSERT_EQ(LoadImageGrid(path, 2, 2, 1, 8, 8, cells), 0);
    const core::ImageEntry* first = core::Images().Get(cells[0]);
    const core::ImageEntry* second = core::Images().Get(cells[1]);
    EXPECT_EQ(first->visibleW, 0);
    // The texel at (11, 2) widens to columns 10 to 12 and rows 1 to 3. The rectangle is in picture
    // coordinates, not counted from the cell's corner, which is why the whole picture gives the
    // same four numbers below.
    EXPECT_EQ(std::vector<int>({second->visibleX, second->visibleY, second->visibleW, second->visibleH}),
              std::vector<int>({10, 1, 3, 3}));
    const core::ImageEntry* whole = core::Images().Get(LoadImage(path));
    EXPECT_EQ(std::vector<int>({whole->visibleX, whole->visibleY, whole->visibleW, whole->visibleH}),
              std::vector<int>({10, 1, 3, 3}));
}

// A 3 x 2 picture as BMP: bottom-up rows padded to four bytes, BGR(A).
std::vector<uint8_t> MakeBmp(int bits, bool topDown) {
    const int w = 3, h = 2, bytes = bits / 8;
    // Rounds a row up to a multiple of four: 9 bytes become 12 at 24 bits, while 12 stay 12 at 32
    // bits.
    const int stride = (w * bytes + 3) / 4 * 4;
    // The pixels follow a 14-byte file header and a 40-byte info header. Fields and row padding
    // not set below stay zero.
    std::vector<uint8_t> file(54 + stride * h, 0);
    // Writes the low byte first, as BMP fields require.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    // A negative height marks rows stored from the top down.
    put32(22, static_cast<uint32_t>(topDown ? -h : h));
    file[26] = 1;
    file[28] = static_cast<uint8_t>(bits);
    for (int y = 0; y < h; ++y) {
        // The row's place in the file: bottom-up, picture row 0 is stored second.
        const int row = topDown ? y : h - 1 - y;
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &file[54 + row * stride + x * bytes];
            // Blue is constant, green holds the row and red the column, so swapped channels or
            // flipped rows show up in the decoded values.
            p[0] = static_cast<uint8_t>(7); // blue
            p[1] = static_cast<uint8_t>(y); // green
            p[2] = static_cast<uint8_t>(x); // red
            if (bytes == 4) p[3] = static_cast<uint8_t>(100 + x);
        }
    }
    return file;
}

// A 3 x 2 picture as TGA, bottom-up, BGR(A); `rle` packs the first row as one run of three.
std::vector<uint8_t> MakeTga(int bits, bool rle) {
    const int w = 3, h = 2, bytes = bits / 8;
    std::vector<uint8_t> file(18, 0);
    // Type 2 is uncompressed true colour and type 10 its run-length form. The descriptor byte at
    // 17 stays zero, which puts the first stored row at the bottom.
    file[2] = rle ? 10 : 2;
    file[12] = w;
    file[14] = h;
    file[16] = static_cast<uint8_t>(bits);
    auto pixel = [&](int x, int y) {
        file.insert(file.end(), {7, static_cast<uint8_t>(y), static_cast<uint8_t>(x)});
        if (bytes == 4) file.push_back(static_cast<uint8_t>(100 + x));
    };
    for (int row = 0; row < h; ++row) {
        const int y = h - 1 - row;
        // The first stored row is the picture's bottom one, y 1, so after decoding that row
        // repeats pixel x 0.
        if (rle && row == 0) {
            file.push_back(0x80 | 2); // three copies of pixel x = 0
            pixel(0, y);
            continue;
        }
        // A packet header without the high bit announces raw pixels, and its value is the count
        // less one.
        if (rle) file.push_back(2); // three raw pixels
        for (int x = 0; x < w; ++x)
            pixel(x, y);
    }
    return file;
}

TEST(ImageDecoders, BmpAndTgaGiveRgbaTopDown) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        bool alpha;
        bool bottomRowRepeatsFirstPixel;
    };
    const Case cases[] = {
        {"bmp24", MakeBmp(24, false), false, false},         {"bmp32", MakeBmp(32, false), true, false},
        {"bmp24 top-down", MakeBmp(24, true), false, false}, {"tga24", MakeTga(24, false), false, false},
        {"tga32", MakeTga(32, false), true, false},          {"tga32 rle", MakeTga(32, true), true, true},
        {"tga24 rle", MakeTga(24, true), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Texture out;
        ASSERT_TRUE(core::DecodeImageMemory(c.file.data(), c.file.size(), out));
        ASSERT_EQ(out.w, 3);
        ASSERT_EQ(out.h, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                // For a run-length file, pixel (2, 1) must come out as red 0, green 1, blue 7, and
                // at 32 bits with alpha 100 rather than 102.
                const int sourceX = (c.bottomRowRepeatsFirstPixel && y == 1) ? 0 : x;
                const uint8_t* p = Pixel(out, x, y);
                EXPECT_EQ(p[0], sourceX);
                EXPECT_EQ(p[1], y);
                EXPECT_EQ(p[2], 7);
                // Files without alpha must decode as fully opaque.
                EXPECT_EQ(p[3], c.alpha ? 100 + sourceX : 255);
            }
        }
    }
}

TEST(ImageDecoders, TruncatedBmpAndTgaAreRefused) {
    const std::vector<uint8_t> sources[] = {MakeBmp(24, false), MakeBmp(32, true), MakeTga(24, false),
                                            MakeTga(32, true)};
    for (const auto& source : sources) {
        // Tries every shorter length, from nothing to one byte missing. For the 24-bit BMP even a
        // cut in the last row's padding must be refused.
        for (size_t keep = 0; keep < source.size(); ++keep) {
            core::Texture out;
            EXPECT_FALSE(core::DecodeImageMemory(source.data(), keep, out))
                << keep << " of " << source.size();
        }
    }
    // These keep their full length, but one header field is changed: the BMP compression method,
    // the TGA colour map flag, and the high byte of the TGA width, which turns 3 into 65283, far
    // more than the pixel data covers.
    std::vector<uint8_t> compressed = MakeBmp(24, false);
    compressed[30] = 1;
    std::vector<uint8_t> paletted = MakeTga(24, false);
    paletted[1] = 1;
    std::vector<uint8_t> wide = MakeTga(24, false);
    wide[13] = 0xFF;
    for (const auto& file : {compressed, paletted, wide}) {
        core::Texture out;
        EXPECT_FALSE(core::DecodeImageMemory(file.data(), file.size(), out));
    }
}

TEST(TextureStore, AReusedIdNeverRepeatsAVersionItHadBefore) {
    core::TextureStore store;
    const int first = store.Add(core::Texture{});
    // Moves the version on from its starting value, so a count that began again on reuse would
    // fall behind the old one.
    store.Get(first)->version += 5;
    const uint64_t oldVersion = store.Get(first)->version;
    store.Remove(first);
    EXPECT_EQ(store.Get(first), nullptr);
    const int second = store.Add(core::Texture{});
    // The version comparison only means something if the same id came back. Whoever remembers an
    // id with its version can then tell the new texture from the removed one.
    ASSERT_EQ(second, first) << "freed ids are reused";
    EXPECT_GT(store.Get(second)->version, oldVersion);
}

} // namespace
} // namespace kit
