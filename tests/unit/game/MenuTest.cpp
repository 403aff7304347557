// The menu the game's screens share: keys on their press only (a key down when the menu opens
// waits for its release), a cursor that wraps, the sounds, and what it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "flow/Menu.h"

namespace {

class MenuTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GiveRealSounds();
    }

    // One frame of keys read by the menu: the kit's keys are set and the frame log begun anew.
    CMenu::Action ReadWith(std::initializer_list<kit::Key> keys) {
        Hold(keys);
        Frame();
        return menu_.Read();
    }
    int SoundsOf(int sound) const {
        return CountSounds(kit::CurrentFrameLog(), kit::SoundEventKind::Play, sound);
    }

    CMenu menu_{{"PRACTICE", "REPLAYS", "SCORES"}, "Z: CHOOSE    X: BACK"};
};

using Action = CMenu::Action;

TEST_F(MenuTest, KeysDownWhenItOpensWaitForTheirRelease) {
    EXPECT_EQ(ReadWith({kit::Key::Z, kit::Key::Down}), Action::None);
    EXPECT_EQ(ReadWith({kit::Key::Z, kit::Key::Down}), Action::None);
    EXPECT_EQ(menu_.Cursor, 0);
    EXPECT_EQ(ReadWith({}), Action::None);
    EXPECT_EQ(ReadWith({kit::Key::Down}), Action::Moved);
    EXPECT_EQ(menu_.Cursor, 1);
}

TEST_F(MenuTest, TheCursorWrapsAndMovesOncePerPress) {
    ReadWith({});
    const struct {
        kit::Key key;
        int cursor;
    } presses[] = {
        {kit::Key::Up, 2}, {kit::Key::Up, 1}, {kit::Key::Down, 2}, {kit::Key::Down, 0}, {kit::Key::Down, 1}};
    for (const auto& press : presses) {
        EXPECT_EQ(ReadWith({press.key}), Action::Moved);
        EXPECT_EQ(SoundsOf(World().hSeReflect), 1);
        EXPECT_EQ(menu_.Cursor, press.cursor);
        EXPECT_EQ(ReadWith({press.key}), Action::None) << "held, it moves no further";
        EXPECT_EQ(menu_.Cursor, press.cursor);
        ReadWith({});
    }
}

TEST_F(MenuTest, ZChoosesAndXGoesBack) {
    ReadWith({});
    EXPECT_EQ(ReadWith({kit::Key::Z}), Action::Chosen);
    EXPECT_EQ(SoundsOf(World().hSeDecide), 1);
    EXPECT_EQ(ReadWith({kit::Key::Z}), Action::None);
    EXPECT_EQ(ReadWith({kit::Key::X}), Action::Back);
    ReadWith({});
    EXPECT_EQ(ReadWith({kit::Key::Down, kit::Key::Z}), Action::Chosen) << "a move and a choice together";
    EXPECT_EQ(menu_.Cursor, 1);
}

TEST_F(MenuTest, WithoutEntriesOnlyZAndXAct) {
    CMenu keysOnly({}, "");
    for (int frame = 0; frame < 2; ++frame) {
        Hold({});
        Frame();
        keysOnly.Read();
    }
    Hold({kit::Key::Down});
    Frame();
    EXPECT_EQ(keysOnly.Read(), Action::None);
    Hold({kit::Key::Z});
    Frame();
    EXPECT_EQ(keysOnly.Read(), Action::Chosen);
    Hold({kit::Key::X});
    Frame();
    EXPECT_EQ(keysOnly.Read(), Action::Back);
}

// The dimmed scene, the night panel at about 80 %, the entries in the menu's orange with the
// heroine's icon beside the chosen one, and the help in the HUD's teal.
TEST_F(MenuTest, DrawsThePanelEntriesCursorAndHelp) {
    menu_.Cursor = 2;
    Frame();
    menu_.Draw();
    const std::vector<kit::DrawRecord>& draws = kit::CurrentFrameLog().draws;
    auto find = [&](auto match) {
        for (const kit::DrawRecord& draw : draws) {
            if (match(draw)) {
                return &draw;
            }
        }
        return static_cast<const kit::DrawRecord*>(nullptr);
    };
    const kit::DrawRecord* dim = find([](const kit::DrawRecord& d) {
        return d.kind == kit::DrawKind::Image && d.handle == g_pWorld->hImgBlack;
    });
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->blendParam, 127);
    const kit::DrawRecord* panel =
        find([](const kit::DrawRecord& d) { return d.kind == kit::DrawKind::Box; });
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->filled);
    EXPECT_EQ(panel->color, kit::MakeColor(0x0B, 0x16, 0x24));
    EXPECT_EQ(panel->blend, kit::BlendMode::Alpha);
    EXPECT_NEAR(panel->blendParam, 204, 3);
    for (const char* entry : {"PRACTICE", "REPLAYS", "SCORES"}) {
        const kit::DrawRecord* text =
            find([&](const kit::DrawRecord& d) { return d.kind == kit::DrawKind::Text && d.text == entry; });
        ASSERT_NE(text, nullptr) << entry;
        EXPECT_EQ(text->color, World().ColorMenu);
        EXPECT_EQ(text->handle, World().hFontMenu);
    }
    const kit::DrawRecord* scores =
        find([](const kit::DrawRecord& d) { return d.kind == kit::DrawKind::Text && d.text == "SCORES"; });
    const kit::DrawRecord* cursor = find([](const kit::DrawRecord& d) {
        return d.kind == kit::DrawKind::ImageRotated && d.handle == g_pWorld->hImgOruLoop;
    });
    ASSERT_NE(cursor, nullptr);
    EXPECT_LT(cursor->x1, scores->x1);
    EXPECT_NEAR(cursor->y1, scores->y1 + 13, 1);
    const kit::DrawRecord* help = find([](const kit::DrawRecord& d) {
        return d.kind == kit::DrawKind::Text && d.text == "Z: CHOOSE    X: BACK";
    });
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->color, World().ColorHud);
    EXPECT_GT(help->y1, scores->y1);
    EXPECT_LT(help->y1, menu_.PanelBottom);
}

// Left, Right and C act on a frame with no move, choice or way back; X alone is read while a
// question waits; and keys held when the menu comes back to the front wait for their release.
TEST_F(MenuTest, TheOtherKeysAndHeldKeys) {
    ReadWith({});
    EXPECT_EQ(ReadWith({kit::Key::Left}), Action::Left);
    EXPECT_EQ(ReadWith({kit::Key::Left}), Action::None);
    EXPECT_EQ(ReadWith({kit::Key::Right}), Action::Right);
    EXPECT_EQ(ReadWith({kit::Key::C}), Action::Extra);
    ReadWith({});
    EXPECT_EQ(ReadWith({kit::Key::Down, kit::Key::Right}), Action::Moved) << "the move counts first";
    ReadWith({});
    Hold({kit::Key::Down});
    Frame();
    EXPECT_EQ(menu_.ReadBack(), Action::None);
    EXPECT_EQ(menu_.Cursor, 1) << "a question reads no move";
    EXPECT_EQ(ReadWith({kit::Key::X}), Action::Back);
    menu_.HoldKeys();
    EXPECT_EQ(ReadWith({kit::Key::Z}), Action::None) << "held as the menu came back";
    ReadWith({});
    EXPECT_EQ(ReadWith({kit::Key::Z}), Action::Chosen);
}

// A long list shows a window of its entries that follows the cursor, with a mark where it goes on.
TEST_F(MenuTest, ALongListShowsTheWindowTheCursorIsIn) {
    CMenu list({"A", "B", "C", "D", "E", "F"}, "");
    list.Visible = 3;
    const auto shown = [&] {
        Frame();
        list.DrawEntries();
        std::string texts;
        for (const kit::DrawRecord& draw : kit::CurrentFrameLog().draws) {
            if (draw.kind == kit::DrawKind::Text) {
                texts += draw.text;
            }
        }
        return texts;
    };
    EXPECT_EQ(shown(), "ABC▼");
    const struct {
        int select;
        int top;
        const char* texts;
    } steps[] = {{2, 0, "ABC▼"}, {3, 1, "BCD▲▼"}, {5, 3, "DEF▲"}, {4, 3, "DEF▲"}, {0, 0, "ABC▼"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.select);
        list.Select(step.select);
        EXPECT_EQ(list.Top, step.top);
        EXPECT_EQ(shown(), step.texts);
    }
    for (int frame = 0; frame < 2; ++frame) {
        Hold({});
        Frame();
        list.Read();
    }
    Hold({kit::Key::Up});
    Frame();
    list.Read();
    EXPECT_EQ(list.Cursor, 5) << "wrapped to the last";
    EXPECT_EQ(list.Top, 3);
}

// An entry's tab-separated fields start at their columns; a right-aligned one ends there.
TEST_F(MenuTest, EntriesInColumns) {
    CMenu table({"1\t95000\tCLEAR"}, "");
    table.EntryX = 100;
    table.Columns = {{0, false}, {300, true}, {320, false}};
    Frame();
    table.DrawEntries();
    std::vector<const kit::DrawRecord*> texts;
    for (const kit::DrawRecord& draw : kit::CurrentFrameLog().draws) {
        if (draw.kind == kit::DrawKind::Text) {
            texts.push_back(&draw);
        }
    }
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->text, "1");
    EXPECT_EQ(texts[0]->x1, 100.0f);
    EXPECT_EQ(texts[1]->text, "95000");
    EXPECT_EQ(texts[1]->x1 + kit::TextWidth(World().hFontMenu, "95000"), 400.0f);
    EXPECT_EQ(texts[2]->text, "CLEAR");
    EXPECT_EQ(texts[2]->x1, 420.0f);
}

} // namespace
