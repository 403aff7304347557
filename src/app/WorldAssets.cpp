// The asset catalogue: every picture, sound, track and model the game uses, loaded once at start-up
// into the world's handles and freed by its destructor.
#include <cstdio>
#include <string>

#include "app/DataFolder.h"
#include "app/World.h"

namespace {

// Turns files under the data folder into handles kept in the world's fields, and releases those
// handles again. LoadAssets runs the loading in order: high score, models, images, then sounds and
// music if sound is on. DeleteAssets names the same fields by hand, so a new asset needs a line in
// both places. The array counts written at the calls must match the array sizes in World.h.
constexpr int kVoicesPerSound = 3; // the same effect can sound up to three times at once
constexpr float kModelGravity = -30.0f;
constexpr float kFullTrackVolume = 50.0f; // percent
constexpr int kHeroineMotions = 11;       // she flies with motions 0 to 10

int Image(const char* relative) {
    return kit::LoadImage(CDataFolder::Path(relative));
}

// The grid holds `count` cells of w by h pixels, and `out` needs room for all of them. For
// explode01, 6 across and 1 down at 50 by 50 covers 300 by 50 pixels.
void ImageGrid(const char* relative, int count, int across, int down, int w, int h, int* out) {
    kit::LoadImageGrid(CDataFolder::Path(relative), count, across, down, w, h, out);
}

// Numbered pictures "<prefix>NN<suffix>", counting from `first`, into consecutive fields.
void NumberedImages(const char* prefix, const char* format, int first, int count, int* out) {
    char name[16];
    for (int i = 0; i < count; ++i) {
        // With first = 1 and "%03d.png", i = 0 gives "001.png", so out[0] holds picture 001: the
        // index is one below the file's number. snprintf cuts off a name that would overflow the
        // 16 bytes.
        std::snprintf(name, sizeof name, format, first + i);
        out[i] = Image((std::string(prefix) + name).c_str());
    }
}

// `volume` is on a scale where 255 is full, not a percentage; LoadMusic converts its percentage
// before calling.
int Sound(const std::string& relative, int volume) {
    const int handle = kit::LoadSound(CDataFolder::Path(relative), kVoicesPerSound);
    kit::SetSoundVolume(handle, volume);
    return handle;
}

// The array is left as it was, so its old handles must not be used after this.
void DeleteImages(const int* handles, int count) {
    for (int i = 0; i < count; ++i) {
        kit::DeleteImage(handles[i]);
    }
}

void DeleteSounds(const int* handles, int count) {
    for (int i = 0; i < count; ++i) {
        kit::DeleteSound(handles[i]);
    }
}

} // namespace

void CWorld::LoadAssets() {
    LoadHiScore();
    // Set ahead of both LoadModel calls, so that it is in force for each model.
    kit::SetModelLoadGravity(kModelGravity);
    hModelOru = kit::LoadModel(CDataFolder::Path("Oru/Oru.pmx"), kHeroineMotions);
    // With any other value hModelCEO stays at -1.
    if (CeoModelOn == 1) {
        hModelCEO = kit::LoadModel(CDataFolder::Path("ceo/3D_President.pmx"));
    }
    LoadImages();
    // Leaving here keeps every sound and music handle at -1. Anything added below this point is
    // skipped too when sound is off, so loading that does not depend on sound belongs above it.
    if (SoundOn != 1) {
        return;
    }
    LoadSounds();
    LoadMusic();
}

void CWorld::LoadImages() {
    hImgShot = Image("graph/shot.png");
    hImgEnemyBullet01 = Image("graph/enemy_bullet_01.png");
    hImgEnemyBullet02 = Image("graph/enemy_bullet_02.png");
    hImgReflectBullet01 = Image("graph/reflect_bullet_01.png");
    hImgReflectBullet02 = Image("graph/reflect_bullet_02.png");
    // These cells are stacked downwards, 1 across and 3 down: 13 by 41 each, 123 pixels high
    // together.
    ImageGrid("graph/sidewinder.png", 3, 1, 3, 13, 41, hImgSideWinder);
    ImageGrid("graph/sidewinder_barner.png", 3, 1, 3, 9, 35, hImgSideWinderBurner);
    ImageGrid("graph/explode01.png", 6, 6, 1, 50, 50, hImgExplode01);
    ImageGrid("graph/explode02.png", 5, 5, 1, 100, 100, hImgExplode02);
    hImgSideWinderEffect = Image("graph/sidewinder_effect.png");
    ImageGrid("graph/spark.png", 30, 1, 30, 3, 3, hImgSpark);
    hImgLaser = Image("graph/laser.png");
    hImgReflectLaser = Image("graph/reflect_laser.png");
    hImgLockOnSight01 = Image("graph/lockon_sight01.png");
    hImgLockOnSight02 = Image("graph/lockon_sight02.png");
    ImageGrid("graph/oru_face.png", 4, 4, 1, 50, 50, hImgOruFace);
    hImgScoreBoard = Image("graph/score_board.png");
    hImgBlack = Image("graph/black.png");
    hImgWhite = Image("graph/white.png");
    // These three names do not follow one numbered pattern, so they are loaded singly; their order
    // fixes which index shows which picture.
    hImgTitle01[0] = Image("graph/title01.png");
    hImgTitle01[1] = Image("graph/title02.png");
    hImgTitle01[2] = Image("graph/oru_title03.png");
    // The format must match the digits in the file names: three here, two for the ceo and stage
    // name pictures.
    NumberedImages("graph/oru_pict", "%03d.png", 1, 6, hImgOruPict);
    hImgOruLoop = Image("graph/oru_loop.png");
    NumberedImages("graph/ceo_", "%02d.png", 1, 4, hImgCeo);
    hImgOruHitLoop = Image("graph/oru_hit_loop.png");
    hImgOruCrashLoop = Image("graph/oru_crash_loop.png");
    hImgOruGameOver = Image("graph/oru_gameover.png");
    hImgPause = Image("graph/pause.png");
    NumberedImages("graph/stage_name", "%02d.png", 1, 2, hImgStageName01);
}

void CWorld::LoadSounds() {
    for (int i = 0; i < 6; ++i) {
        // Numbering starts at 0 here, unlike the pictures, so the index and the file's digit
        // agree: hSeDestroy[5] is destroy05.wav. The volume 178 is about 70 percent of 255.
        hSeDestroy[i] = Sound("se/destroy0" + std::to_string(i) + ".wav", 178);
    }
    hSeExplode01 = Sound("se/explode01.wav", 178);
    hSeExplode02 = Sound("se/explode02.wav", 178);
    hSeEnemyHit = Sound("se/enemy_hit.wav", 229);
    hSeHomingLaser01 = Sound("se/homing_laser01.wav", 127);
    hSeLockOn = Sound("se/lockon.wav", 178);
    hSeLockOnSight = Sound("se/lockon_sight.wav", 178);
    hSeShot = Sound("se/shot.wav", 153);
    hSeSideWinder = Sound("se/sidewinder.wav", 114);
    hSeReflect = Sound("se/reflect.wav", 127);
    hSeDecide = Sound("se/decide.wav", 229);
    hSeMyShipHit = Sound("se/myship_hit.wav", 127);
}

void CWorld::LoadMusic() {
    // The position in this table is the track's index in both hBgm and BgmVolume, so reordering it
    // changes which music an index means.
    const char* const tracks[5] = {"sound/UniteInTheSky.ogg", "sound/Encounter_loop.ogg",
                                   "sound/battle-dark_loop.ogg", "sound/Ariadne-Battle_loop.ogg",
                                   "sound/gameover_bgm.ogg"};
    for (int i = 0; i < 5; ++i) {
        BgmVolume[i] = kFullTrackVolume;
        // BgmVolume keeps the percentage while the kit gets the 255 scale: 50 * 255 / 100 = 127.5,
        // which the cast cuts to 127.
        hBgm[i] = Sound(tracks[i], static_cast<int>(kFullTrackVolume * 255.0f / 100.0f));
        // The player's music volume applies to these; every other sound is an effect.
        kit::SetSoundGroup(hBgm[i], kit::SoundGroup::Music);
    }
}

// Frees by handle and resets no field, so nothing may draw or play through these handles
// afterwards.
void CWorld::DeleteAssets() {
    // A world made to watch a replay goes while the game goes on: its fonts go with it.
    for (int font : {hFontLetter, hFontHud, hFontScore, hFontEnding, hFontMenu}) {
        kit::DeleteFont(font);
    }
    kit::DeleteModel(hModelOru);
    // Still -1 when the CEO model was switched off, and passed on all the same, as are the sound
    // handles of a silent run.
    kit::DeleteModel(hModelCEO);
    for (int image : {hImgShot, hImgEnemyBullet01, hImgEnemyBullet02, hImgReflectBullet01,
                      hImgReflectBullet02, hImgSideWinderEffect, hImgLaser, hImgReflectLaser,
                      hImgLockOnSight01, hImgLockOnSight02, hImgScoreBoard, hImgBlack, hImgWhite, hImgOruLoop,
                      hImgOruHitLoop, hImgOruCrashLoop, hImgOruGameOver, hImgPause}) {
        kit::DeleteImage(image);
    }
    DeleteImages(hImgSideWinder, 3);
    DeleteImages(hImgSideWinderBurner, 3);
    DeleteImages(hImgExplode01, 6);
    DeleteImages(hImgExplode02, 5);
    DeleteImages(hImgSpark, 30);
    DeleteImages(hImgOruFace, 4);
    DeleteImages(hImgTitle01, 3);
    DeleteImages(hImgOruPict, 6);
    DeleteImages(hImgCeo, 4);
    DeleteImages(hImgStageName01, 2);
    // The letter pictures do not come from LoadImages, but they are freed here with the rest. The
    // cells go before the strip that they are parts of.
    DeleteImages(hLockOnLetter, 6);
    DeleteImages(hTargetLetter, 6);
    DeleteImages(hLockOnLetterCell, 6);
    DeleteImages(hTargetLetterCell, 6);
    kit::DeleteImage(hLetterStrip);
    DeleteSounds(hSeDestroy, 6);
    for (int sound : {hSeExplode01, hSeExplode02, hSeEnemyHit, hSeHomingLaser01, hSeLockOn, hSeLockOnSight,
                      hSeShot, hSeSideWinder, hSeReflect, hSeDecide, hSeMyShipHit}) {
        kit::DeleteSound(sound);
    }
    DeleteSounds(hBgm, 5);
}
