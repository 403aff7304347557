// The credit table: the section headings where the ending expects them, spacers empty, and every
// row short enough to fit the right half of the screen in the ending's font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/kit.h"
#include "scene/CreditRows.h"

namespace {

TEST(CreditRows, HeadingsAndSpacersStandOnTheirRows) {
    const struct {
        int row;
        const char* text;
    } headings[] = {
        {2, "    ～出演～"},      {11, "    ～BGM～"},
        {21, "    ～効果音～"},   {25, "    ～スペシャルサンクス～"},
        {29, "　　～制作協力～"}, {32, "    ～制作・企画・プログラム・その他素材～"},
    };
    for (const auto& heading : headings)
        EXPECT_STREQ(CreditRows[heading.row], heading.text) << heading.row;
    for (int spacer : {6, 10, 14, 20, 24, 28, 31})
        EXPECT_STREQ(CreditRows[spacer], "") << spacer;
    for (int row : {0, 1, 3, 7, 12, 22, 26, 30, 33, 34})
        EXPECT_GT(std::strlen(CreditRows[row]), 0u) << row;
}

TEST(CreditRows, EveryRowFitsTheRightHalfOfTheScreen) {
    kit::Config config;
    config.backend = kit::BackendKind::Headless;
    ASSERT_EQ(kit::Init(config), 0);
    // The ending's font; rows scroll with their left edge at x = 400.
    const int font = kit::CreateFont("ＭＳ ゴシック", 15, -1, kit::FontType::AntiAliased);
    for (int row = 2; row < kCreditRowCount; ++row) {
        EXPECT_LT(std::strlen(CreditRows[row]), static_cast<size_t>(kCreditRowBytes)) << row;
        EXPECT_LE(kit::TextWidth(font, CreditRows[row]), 400) << row << ": " << CreditRows[row];
    }
    kit::End();
}

} // namespace
