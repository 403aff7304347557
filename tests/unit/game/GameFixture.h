// A world on the headless kit, as start-up makes it: OneFrameTime 0.0168, the built data, the high
// score in a scratch folder, keys pressed through the kit's override. Tests drive whole main-loop
// passes and read the frame log.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/DataFolder.h"
#include "app/FrameLoop.h"
#include "app/HiScoreFile.h"
#include "app/World.h"
#include "kit/kit.h"
#include "task/Maths.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        scratch_ = std::filesystem::temp_directory_path() /
                   ("zentrova-game-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(scratch_);
        kit::Config config;
        config.backend = kit::BackendKind::Headless;
        ASSERT_EQ(kit::Init(config), 0);
        kit::SetKeyOverride(true);
        kit::SetOverrideKeys(0);
        CDataFolder::SetRoot(ZENTROVA_DATA_DIR);
        g_hFontDefault = kit::CreateFont("", 12, -1, kit::FontType::Plain);
        g_pWorld = new CWorld;
        g_pWorld->HiScoreFile = CHiScoreFile(ScorePath(), (scratch_ / "user" / "score.dat").string());
        g_pWorld->MeasureFrameTime();
        g_pWorld->LoadAssets();
        g_pWorld->SetupCamera();
        SeedRand(5);
        loop_ = std::make_unique<CFrameLoop>();
    }

    void TearDown() override {
        loop_.reset();
        delete g_pWorld;
        g_pWorld = nullptr;
        kit::SetKeyOverride(false);
        kit::End();
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }

    static CWorld& World() { return *g_pWorld; }
    std::string ScorePath() const { return (scratch_ / "score.dat").string(); }
    const std::filesystem::path& Scratch() const { return scratch_; }

    // The keys held from the next pass on.
    static void Hold(std::initializer_list<kit::Key> keys) {
        uint32_t mask = 0;
        for (kit::Key key : keys) {
            mask |= 1u << static_cast<int>(key);
        }
        kit::SetOverrideKeys(mask);
    }
    static void ReleaseAll() { kit::SetOverrideKeys(0); }

    // The tasks of a list that are of class T, in list order.
    template <typename T> static std::vector<T*> TasksOf(const CTaskList& list) {
        std::vector<T*> found;
        for (CTask* task = list.pSentinel->pNext; task != list.pSentinel; task = task->pNext) {
            if (T* typed = dynamic_cast<T*>(task)) {
                found.push_back(typed);
            }
        }
        return found;
    }

    // One pass of the main loop; false when the loop would end.
    bool Frame() { return loop_->Pass(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // One pass with the keys held, then one with them released: a clean press.
    void Press(std::initializer_list<kit::Key> keys) {
        Hold(keys);
        Frame();
        ReleaseAll();
        Frame();
    }

    // A short silent WAV loaded as a sound, so that plays and stops show in the frame log even
    // when the game's own sounds have not been built.
    int MakeSound(const std::string& name) const {
        const std::string path = (scratch_ / (name + ".wav")).string();
        WriteSilentWav(path, 4410);
        return kit::LoadSound(path, 3);
    }

    // The world's menu and music sounds, all real handles.
    void GiveRealSounds() const {
        World().hSeReflect = MakeSound("reflect");
        World().hSeDecide = MakeSound("decide");
        for (int i = 0; i < 5; ++i) {
            World().hBgm[i] = MakeSound("bgm" + std::to_string(i));
        }
    }

    static int CountSounds(const kit::FrameLog& log, kit::SoundEventKind kind, int sound) {
        int count = 0;
        for (const kit::SoundEvent& event : log.sounds) {
            count += event.kind == kind && event.sound == sound ? 1 : 0;
        }
        return count;
    }

    static bool DrewText(const kit::FrameLog& log, const std::string& text) {
        for (const kit::DrawRecord& draw : log.draws) {
            if (draw.kind == kit::DrawKind::Text && draw.text == text) {
                return true;
            }
        }
        return false;
    }

private:
    static void WriteSilentWav(const std::string& path, uint32_t samples) {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const uint32_t dataBytes = samples * 2;
        auto u32 = [&](uint32_t v) {
            const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
            std::fwrite(b, 1, 4, file);
        };
        auto u16 = [&](uint16_t v) {
            const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
            std::fwrite(b, 1, 2, file);
        };
        std::fwrite("RIFF", 1, 4, file);
        u32(36 + dataBytes);
        std::fwrite("WAVEfmt ", 1, 8, file);
        u32(16);
        u16(1);         // PCM
        u16(1);         // mono
        u32(44100);     // rate
        u32(44100 * 2); // bytes per second
        u16(2);         // block
        u16(16);        // bits
        std::fwrite("data", 1, 4, file);
        u32(dataBytes);
        for (uint32_t i = 0; i < samples; ++i) {
            u16(0);
        }
        std::fclose(file);
    }

    std::filesystem::path scratch_;
    std::unique_ptr<CFrameLoop> loop_;
};
