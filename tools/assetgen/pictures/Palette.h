// The one palette every picture draws from: night backdrops, the HUD teal, the heroine's cool cyan,
// the enemies' hot magenta and violet, the companion's gold, the menu orange and the lock-on green.
#pragma once

namespace pictures {

struct Rgb {
    double r, g, b;
};

constexpr Rgb Hex(unsigned value) {
    return {((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0};
}

namespace palette {
constexpr Rgb kNightBlack = Hex(0x0A0A0A);
constexpr Rgb kNightBlue = Hex(0x0B1624);
constexpr Rgb kNightPanel = Hex(0x12263F);
constexpr Rgb kGridTeal = Hex(0x007F7F);
constexpr Rgb kHudTeal = Hex(0x00C07F);
constexpr Rgb kHeroCore = Hex(0xBFF6FF);
constexpr Rgb kHeroGlow = Hex(0x36D6FF);
constexpr Rgb kEnemyPink = Hex(0xFF3C9A);
constexpr Rgb kEnemyViolet = Hex(0xB04CFF);
constexpr Rgb kReflectGold = Hex(0xFFC23C);
constexpr Rgb kMenuOrange = Hex(0xFF7F00);
constexpr Rgb kLockOnGreen = Hex(0x00FF00);
constexpr Rgb kWhite = Hex(0xFFFFFF);
constexpr Rgb kFireYellow = Hex(0xFFE27A);
constexpr Rgb kFireOrange = Hex(0xFF8A1E);
constexpr Rgb kFireRed = Hex(0xD8361A);
constexpr Rgb kSmokeGrey = Hex(0x8E96A3);
} // namespace palette

} // namespace pictures
