// Choosing how the effects are drawn: auto by the renderer's name, the player's own choice over it,
// and the line that says which was chosen and why.
#include <gtest/gtest.h>

#include <string>

#include "app/EffectsLook.h"

namespace {

using Setting = CEffectsLook::Setting;

// Feeds renderer names and settings to CEffectsLook and checks the resulting look, the sentence
// explaining it and the parsing of the setting's words. Choose takes the setting, the renderer's
// name and the name of whoever asked; a later Set changes the setting while the renderer stays
// known. Light gives the outcome and Asked the setting behind it, so under Auto the two say
// different things.
TEST(EffectsLook, AutoIsLightForASoftwareRendererAndFullForTheRest) {
    // The name has to be searched as a whole and regardless of case: zink carries llvmpipe inside
    // its brackets, and one row is all capitals. Looking for "LLVM" alone would be wrong, since
    // the Radeon row contains "LLVM 15.0.6" and must still get the full effects.
    const struct {
        const char* renderer;
        bool light;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"llvmpipe (LLVM 11.0.1, 128 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true}, // Mesa's old swrast driver
        {"swrast", true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true}, // still drawn on the processor
        {"LLVMPIPE (LLVM 15.0.6, 256 BITS)", true},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (AMD Radeon RX 580)", false},
        {"", false}, // the headless backend draws nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renderer);
        CEffectsLook look;
        look.Choose(Setting::Auto, c.renderer, "--effects");
        EXPECT_EQ(look.Light(), c.light);
        EXPECT_EQ(CEffectsLook::IsSoftwareRenderer(c.renderer), c.light);
    }
}

TEST(EffectsLook, AChoiceOtherThanAutoHoldsOnAnyRenderer) {
    for (const char* renderer : {"llvmpipe (LLVM 15.0.6, 256 bits)", "AMD Radeon RX 580", ""}) {
        SCOPED_TRACE(renderer);
        CEffectsLook look;
        look.Choose(Setting::Full, renderer, "--effects");
        EXPECT_FALSE(look.Light());
        look.Set(Setting::Light, "the menu"); // later, at run time
        EXPECT_TRUE(look.Light());
        EXPECT_EQ(look.Asked(), Setting::Light);
        // Set is given no renderer, so going back to Auto works only because the name from Choose
        // is kept.
        look.Set(Setting::Auto, "the menu");
        EXPECT_EQ(look.Light(), CEffectsLook::IsSoftwareRenderer(renderer));
    }
}

TEST(EffectsLook, SaysWhatIsDrawnAndWhy) {
    // The name of the asker appears only when the setting is not Auto. A forced setting still
    // reports what the renderer is, and an empty renderer name gets its own wording instead of a
    // pair of empty quotes.
    const struct {
        Setting setting;
        const char* renderer;
        const char* why;
    } cases[] = {
        {Setting::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)",
         "light (auto: the renderer \"llvmpipe (LLVM 15.0.6, 256 bits)\" draws in software)"},
        {Setting::Auto, "AMD Radeon RX 580",
         "full (auto: the renderer \"AMD Radeon RX 580\" is not a software one)"},
        {Setting::Auto, "", "full (auto: nothing is drawn on this backend)"},
        {Setting::Full, "softpipe",
         "full (--effects asks for it; the renderer \"softpipe\" draws in software)"},
        {Setting::Light, "", "light (--effects asks for it; nothing is drawn on this backend)"},
    };
    for (const auto& c : cases) {
        CEffectsLook look;
        look.Choose(c.setting, c.renderer, "--effects");
        EXPECT_EQ(look.Why(), c.why);
    }
}

TEST(EffectsLook, ReadsItsThreeWordsInAnyCase) {
    // Only the whole word counts: "full " with a trailing space is refused, not trimmed. After a
    // refused word the setting read is Auto, the value it started with.
    const struct {
        const char* word;
        bool known;
        Setting setting;
    } cases[] = {
        {"auto", true, Setting::Auto},  {"Full", true, Setting::Full}, {"LIGHT", true, Setting::Light},
        {"lite", false, Setting::Auto}, {"", false, Setting::Auto},    {"full ", false, Setting::Auto},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        Setting read = Setting::Auto;
        EXPECT_EQ(CEffectsLook::ParseSetting(c.word, &read), c.known);
        EXPECT_EQ(read, c.setting);
        if (c.known) {
            // The name given out for a setting must be readable again, so that a setting written
            // as text comes back as the same one.
            EXPECT_TRUE(CEffectsLook::ParseSetting(CEffectsLook::SettingName(read), &read));
            EXPECT_EQ(read, c.setting);
        }
    }
}

} // namespace
