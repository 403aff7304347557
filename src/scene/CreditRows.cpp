// Who and what the game stands on. Everything heard was made by the game's own generators at
// build time; the rows name them, the SoundFont they play through, and the libraries beneath.
// Rows of words are marked for the catalogues; names and links stay as they are in every language.
#include "scene/CreditRows.h"

#include "app/Language.h"

const char CreditRows[kCreditRowCount][kCreditRowBytes] = {
    TR_MARK("2026年12月 制作"),
    "Zentrova Ver1.1",
    TR_MARK("    ～出演～"),
    "      オル",
    TR_MARK("      （夜空を翔けるパイロット）"),
    TR_MARK("      3Dモデル：Zentrova モデル生成器"),
    "",
    "      社長",
    TR_MARK("      （オルの相棒・小さな社長）"),
    TR_MARK("      3Dモデル：Zentrova モデル生成器"),
    "",
    TR_MARK("    ～BGM～"),
    TR_MARK("      音源：FluidSynth fluidsynth.org"),
    TR_MARK("      FluidR3_GM SoundFont（MIT License）"),
    "",
    TR_MARK("      「UniteInTheSky」「Encounter」"),
    TR_MARK("      「battle-dark」「Ariadne-Battle」"),
    TR_MARK("      「gameover」"),
    TR_MARK("      作曲：Zentrova 作曲プログラム"),
    TR_MARK("      （ビルドのたびに楽譜から生成）"),
    "",
    TR_MARK("    ～効果音～"),
    TR_MARK("      Zentrova 効果音シンセサイザー"),
    TR_MARK("      （ビルドのたびに合成）"),
    "",
    TR_MARK("    ～スペシャルサンクス～"),
    "      SDL libsdl.org・FreeType freetype.org",
    "      Cairo cairographics.org・libvorbis xiph.org",
    "",
    TR_MARK("　　～制作協力～"),
    "      Mesa mesa3d.org・Debian debian.org",
    "",
    TR_MARK("    ～制作・企画・プログラム・その他素材～"),
    "      Zentrova Works",
    TR_MARK("      連絡先：同梱の README.md をご覧ください"),
};
