// The pages as rows of name and value; Left and Right (or Z) change a value, Z on a key chooses its
// new key, X goes back a page. The file is written through CSettingsFile, the kit told at once.
#include "flow/OptionsScreen.h"

#include <algorithm>

#include "app/Language.h"
#include "app/SettingsFile.h"
#include "app/Words.h"
#include "app/World.h"

namespace {

constexpr int kVolumeStep = 5;
constexpr int kDeadZoneStep = 5, kDeadZoneLowest = 10, kDeadZoneHighest = 90, kDefaultDeadZone = 50;
constexpr int kMostContinues = 9;
constexpr int kStageTheme = 0;
constexpr int kValueX = 330;
constexpr int kNoteY = 500;

const char* const kPageNames[] = {TR_MARK("OPTIONS"), TR_MARK("DISPLAY"), TR_MARK("SOUND"),
                                  TR_MARK("CONTROLS"), TR_MARK("GAME")};
const char* const kPagesHelp = TR_MARK("UP/DOWN: MOVE    Z: CHOOSE    X: BACK");
const char* const kValuesHelp = TR_MARK("UP/DOWN: MOVE    LEFT/RIGHT: CHANGE    X: BACK");
const char* const kControlsHelp = TR_MARK("UP/DOWN: MOVE   Z: NEW KEY   LEFT/RIGHT: CHANGE   X: BACK");
// The game keys' names on the CONTROLS page, in CSettings::KeySettings' order.
const char* const kKeyLabels[] = {TR_MARK("LEFT"),       TR_MARK("RIGHT"),      TR_MARK("UP"),
                                  TR_MARK("DOWN"),       TR_MARK("FIRE"),       TR_MARK("LOCK-ON"),
                                  TR_MARK("COMPANIONS"), TR_MARK("TOWARD"),     TR_MARK("AWAY"),
                                  TR_MARK("PAUSE"),      TR_MARK("FRAME RATE"), TR_MARK("QUIT")};
// The language setting's values, and how the page names them: a language in its own words.
const char* const kLanguages[] = {"auto", "en", "ja"};
const char* const kLanguageNames[] = {TR_MARK("AS THE DESKTOP"), "ENGLISH", "日本語"};
// The effects' looks in the setting's order: auto, full, light.
const CEffectsLook::Setting kLooks[] = {CEffectsLook::Setting::Auto, CEffectsLook::Setting::Full,
                                        CEffectsLook::Setting::Light};
const char* const kLookNames[] = {TR_MARK("AUTO"), TR_MARK("FULL"), TR_MARK("LIGHT")};
// A key the window keeps for itself.
const char* const kWindowsKey = "F11";

// Where `value` stands among `values`; one that isn't there counts as the first.
template <typename T, size_t N, typename V> int IndexOf(const T (&values)[N], const V& value) {
    const auto found = std::find(std::begin(values), std::end(values), value);
    return found == std::end(values) ? 0 : static_cast<int>(found - std::begin(values));
}

// The value `step` places on from `value` among `values`, wrapping at both ends.
template <typename T, size_t N, typename V> T Stepped(const T (&values)[N], const V& value, int step) {
    const int count = static_cast<int>(N);
    return values[((IndexOf(values, value) + step) % count + count) % count];
}

bool HasKey(const std::vector<std::string>& keys, const std::string& name) {
    return std::any_of(keys.begin(), keys.end(),
                       [&](const std::string& key) { return CWords::Lower(key) == CWords::Lower(name); });
}

std::string Joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        text += (text.empty() ? "" : ", ") + key;
    }
    return text;
}

std::string KeySettingName(int key) {
    return std::string("key_") + CSettings::KeySettings()[key].name;
}

const char* ScaleText(int scale) {
    return scale == 0 ? Tr("FIT") : (scale == 2 ? "2x" : "1x");
}

} // namespace

// The settings as the file has them now; its warnings were said when the game started.
COptionsScreen::COptionsScreen() : CMover(g_pWorld->pGameSystemList) {
    std::vector<std::string> warnings;
    Settings.Load(CSettings::DefaultPath(), &warnings);
    Settings.Continues = g_pWorld->ContinuesAllowed;
    FullScreen = kit::FullScreen() ? 1 : 0;
    Menu.PanelLeft = 60;
    Menu.PanelTop = 40;
    Menu.PanelRight = 740;
    Menu.PanelBottom = 570;
    Menu.EntryX = 130;
    Menu.EntryY = 110;
    Menu.Spacing = 36;
    OpenPage(kPages);
}

COptionsScreen::~COptionsScreen() {
    g_pWorld->WaitingForKey = 0;
}

void COptionsScreen::OpenPage(int page) {
    StopMusic();
    Page = page;
    Menu.Cursor = 0;
    Menu.Top = 0;
    Menu.Visible = page == kControls ? 10 : 0;
    Menu.Columns = page == kPages ? std::vector<CMenu::Column>{}
                                  : std::vector<CMenu::Column>{{0, false}, {kValueX, false}};
    Menu.HoldKeys();
    Note.clear();
    ShowPage();
}

// In the language shown now: LANGUAGE changes it here.
void COptionsScreen::ShowPage() {
    Menu.Help = Tr(Page == kPages ? kPagesHelp : (Page == kControls ? kControlsHelp : kValuesHelp));
    Menu.Entries = Rows();
    Menu.Select(Menu.Cursor);
}

std::vector<std::string> COptionsScreen::Rows() const {
    switch (Page) {
    case kDisplay:
        return {std::string(Tr("SCREEN")) + "\t" + (FullScreen == 1 ? Tr("FULL SCREEN") : Tr("WINDOW")),
                std::string(Tr("WINDOW SIZE")) + "\t" + ScaleText(Settings.WindowScale)};
    case kSound:
        return {std::string(Tr("MUSIC")) + "\t" + std::to_string(Settings.MusicVolume),
                std::string(Tr("EFFECTS")) + "\t" + std::to_string(Settings.EffectsVolume)};
    case kControls: {
        std::vector<std::string> rows;
        for (size_t i = 0; i < CSettings::KeySettings().size(); ++i) {
            rows.push_back(std::string(Tr(kKeyLabels[i])) + "\t" +
                           Joined(Settings.KeysOf(CSettings::KeySettings()[i].key)));
        }
        rows.push_back(std::string(Tr("PAD DEAD ZONE")) + "\t" + std::to_string(Settings.GamepadDeadZone) +
                       " %");
        rows.push_back(Tr("DEFAULTS"));
        return rows;
    }
    case kGame:
        return {std::string(Tr("CONTINUES")) + "\t" + std::to_string(Settings.Continues),
                std::string(Tr("LANGUAGE")) + "\t" +
                    Tr(kLanguageNames[IndexOf(kLanguages, Settings.Language)]),
                std::string(Tr("EFFECTS LOOK")) + "\t" + Tr(kLookNames[IndexOf(kLooks, Settings.Effects)])};
    default:
        return {Tr(kPageNames[kDisplay]), Tr(kPageNames[kSound]), Tr(kPageNames[kControls]),
                Tr(kPageNames[kGame])};
    }
}

int COptionsScreen::Move() {
    if (Choosing >= 0) {
        MoveChoosing();
        return 1;
    }
    return MovePage();
}

// F11 may switch the screen while the page shows it.
int COptionsScreen::MovePage() {
    if (g_pWorld->LivePlay && FullScreen != (kit::FullScreen() ? 1 : 0)) {
        FullScreen = kit::FullScreen() ? 1 : 0;
        ShowPage();
    }
    switch (Menu.Read()) {
    case CMenu::Action::Back:
        if (Page == kPages) {
            StopMusic();
            return 0;
        }
        BackToPages();
        break;
    case CMenu::Action::Chosen:
        if (Page == kPages) {
            const int chosen = Menu.Cursor;
            OpenPage(chosen + 1);
        } else {
            Change(0);
        }
        break;
    case CMenu::Action::Left:
        Change(-1);
        break;
    case CMenu::Action::Right:
        Change(1);
        break;
    case CMenu::Action::Moved:
        Note.clear();
        break;
    default:
        break;
    }
    return 1;
}

void COptionsScreen::BackToPages() {
    const int left = Page;
    OpenPage(kPages);
    Menu.Select(left - 1);
}

// Z is `step` 0: it steps a value on as Right does, and acts on an entry that has no value.
void COptionsScreen::Change(int step) {
    const int by = step == 0 ? 1 : step;
    switch (Page) {
    case kDisplay:
        ChangeDisplay(by);
        break;
    case kSound:
        ChangeSound(by);
        break;
    case kControls:
        ChangeControls(step);
        break;
    case kGame:
        ChangeGame(by);
        break;
    default:
        break;
    }
    ShowPage();
}

void COptionsScreen::ChangeDisplay(int step) {
    if (Menu.Cursor == 0) {
        FullScreen = 1 - FullScreen;
        Settings.StartFullScreen = FullScreen == 1 ? CSettings::FullScreen::Yes : CSettings::FullScreen::No;
        Keep({"fullscreen"});
        return;
    }
    const int order[] = {1, 2, 0}; // 1x, 2x, fit
    const int at =
        static_cast<int>(std::find(std::begin(order), std::end(order), Settings.WindowScale) - order);
    Settings.WindowScale = order[((at + step) % 3 + 3) % 3];
    Keep({"window_scale"});
}

// Each step sounds at its new level: the effects with a shot, the music with the stage's theme,
// which plays on while the page is open.
void COptionsScreen::ChangeSound(int step) {
    CWorld& world = *g_pWorld;
    int& volume = Menu.Cursor == 0 ? Settings.MusicVolume : Settings.EffectsVolume;
    volume = std::clamp(volume + step * kVolumeStep, 0, 100);
    Keep({Menu.Cursor == 0 ? "music_volume" : "effects_volume"});
    if (Menu.Cursor == 0 && MusicPlaying == 0) {
        world.PlayBgm(kStageTheme);
        MusicPlaying = 1;
    } else if (Menu.Cursor == 1 && world.SoundOn == 1) {
        kit::PlaySound(world.hSeShot, kit::PlayType::Once, true);
    }
}

void COptionsScreen::ChangeControls(int step) {
    const int keys = static_cast<int>(CSettings::KeySettings().size());
    if (Menu.Cursor < keys) {
        if (step == 0) {
            StartChoosing(Menu.Cursor);
        }
        return;
    }
    if (Menu.Cursor == keys) {
        const int by = step == 0 ? 1 : step;
        Settings.GamepadDeadZone =
            std::clamp(Settings.GamepadDeadZone + by * kDeadZoneStep, kDeadZoneLowest, kDeadZoneHighest);
        Keep({"gamepad_dead_zone"});
        return;
    }
    if (step == 0) {
        SetDefaultControls();
    }
}

void COptionsScreen::ChangeGame(int step) {
    if (Menu.Cursor == 0) {
        Settings.Continues = std::clamp(Settings.Continues + step, 0, kMostContinues);
        g_pWorld->ContinuesAllowed = Settings.Continues;
        Keep({"continues"});
        return;
    }
    if (Menu.Cursor == 1) {
        Settings.Language = Stepped(kLanguages, Settings.Language, step);
        Keep({"language"});
        return;
    }
    Settings.Effects = Stepped(kLooks, Settings.Effects, step);
    Keep({"effects"});
}

// Only the keys that were not on their defaults change; the dead zone goes back to its own.
void COptionsScreen::SetDefaultControls() {
    std::vector<std::string> changed;
    for (const CSettings::KeySetting& key : CSettings::KeySettings()) {
        const std::string name = std::string("key_") + key.name;
        const std::string before = Settings.ValueText(name);
        Settings.BindKeys(key.key, {kit::KeyName(key.key)});
        if (Settings.ValueText(name) != before) {
            changed.push_back(name);
        }
    }
    if (Settings.GamepadDeadZone != kDefaultDeadZone) {
        Settings.GamepadDeadZone = kDefaultDeadZone;
        changed.push_back("gamepad_dead_zone");
    }
    Keep(changed);
    if (Note.empty()) {
        Note = Tr("EVERY KEY IS BACK ON ITS DEFAULT");
    }
}

// The key pressed next is the game key's new key. The game keys themselves are the keyboard's too,
// so they are not read meanwhile, but for the gamepad's B, which leaves the key as it was; so does
// waiting five seconds.
void COptionsScreen::StartChoosing(int key) {
    Choosing = key;
    ChooseTimer = 0.0f;
    g_pWorld->WaitingForKey = 1;
    Note.clear();
}

void COptionsScreen::MoveChoosing() {
    const std::string name = kit::KeyPressedName();
    const bool gamepadBack = Menu.ReadBack() == CMenu::Action::Back && name.empty();
    ChooseTimer += g_pWorld->OneFrameTime;
    if (name.empty() && !gamepadBack && ChooseTimer < kChoosingSeconds) {
        return;
    }
    const int key = Choosing;
    Choosing = -1;
    g_pWorld->WaitingForKey = 0;
    Menu.HoldKeys();
    if (name.empty()) {
        Note = Tr("%s KEEPS %s",
                  {Tr(kKeyLabels[key]), Joined(Settings.KeysOf(CSettings::KeySettings()[key].key))});
        return;
    }
    Bind(key, name);
    ShowPage();
}

// A key another game key has is swapped: that one takes this one's first key in its place.
void COptionsScreen::Bind(int key, const std::string& name) {
    if (CWords::Lower(name) == CWords::Lower(kWindowsKey)) {
        Note = Tr("%s SWITCHES THE SCREEN: NOT CHANGED", {kWindowsKey});
        return;
    }
    const std::vector<CSettings::KeySetting>& keys = CSettings::KeySettings();
    const std::vector<std::string> old = Settings.KeysOf(keys[key].key);
    std::vector<std::string> changed = {KeySettingName(key)};
    Note = std::string(Tr(kKeyLabels[key])) + ": " + name;
    for (size_t other = 0; other < keys.size(); ++other) {
        std::vector<std::string> theirs = Settings.KeysOf(keys[other].key);
        if (static_cast<int>(other) == key || !HasKey(theirs, name)) {
            continue;
        }
        std::vector<std::string> swapped;
        for (const std::string& theirKey : theirs) {
            if (CWords::Lower(theirKey) != CWords::Lower(name)) {
                swapped.push_back(theirKey);
            } else if (!HasKey(theirs, old.front())) {
                swapped.push_back(old.front());
            }
        }
        Settings.BindKeys(keys[other].key, swapped);
        changed.push_back(KeySettingName(static_cast<int>(other)));
        Note = Tr("%s: %s, SWAPPED WITH %s", {Tr(kKeyLabels[key]), name, Tr(kKeyLabels[other])});
    }
    Settings.BindKeys(keys[key].key, {name});
    Keep(changed);
}

void COptionsScreen::StopMusic() {
    if (MusicPlaying == 1) {
        kit::StopSound(g_pWorld->hBgm[g_pWorld->BgmNo]);
        MusicPlaying = 0;
    }
}

void COptionsScreen::Keep(const std::vector<std::string>& names) {
    if (!g_pWorld->LivePlay || names.empty()) {
        return;
    }
    CSettingsFile::Changes changes;
    for (const std::string& name : names) {
        Apply(name);
        changes.emplace_back(name, Settings.ValueText(name));
    }
    const std::string path = CSettings::DefaultPath();
    std::string error =
        path.empty() ? Tr("there is no folder for it (neither XDG_CONFIG_HOME nor HOME is set)") : "";
    if (!path.empty() && CSettingsFile::Save(path, changes, &error)) {
        return;
    }
    g_pWorld->SayOnce(Tr("the settings were not saved, and hold for this run only: %s", {error}));
    // The screen has room for why, not for the path, which the log line names.
    const size_t why = error.rfind(" (");
    Note =
        Tr("NOT SAVED%s: FOR THIS RUN ONLY", {why == std::string::npos ? std::string() : error.substr(why)});
}

void COptionsScreen::Apply(const std::string& name) const {
    if (name == "fullscreen") {
        kit::SetFullScreen(FullScreen == 1);
    } else if (name == "window_scale") {
        kit::SetWindowScale(Settings.WindowScale);
    } else if (name == "music_volume" || name == "effects_volume") {
        kit::SetVolumes(Settings.MusicVolume, Settings.EffectsVolume);
    } else if (name == "gamepad_dead_zone") {
        kit::SetGamepadDeadZone(Settings.GamepadDeadZone);
    } else if (name.compare(0, 4, "key_") == 0) {
        kit::SetKeyBindings(Settings.KeyBindings);
    } else if (name == "language") {
        UseLanguage();
    } else if (name == "effects") {
        g_pWorld->Effects.Set(Settings.Effects, "OPTIONS");
    }
}

// As at start-up: the language named, or the one the desktop asks for; one without its catalogue
// leaves the game's own texts.
void COptionsScreen::UseLanguage() const {
    const std::vector<std::string> asked =
        Settings.Language == "auto" ? CLanguage::Asked() : std::vector<std::string>{Settings.Language};
    std::string error;
    if (!CLanguage::Use(asked, CLanguage::Folder(), &error)) {
        g_pWorld->SayOnce(error);
    }
}

void COptionsScreen::Draw() {
    Menu.Draw();
    CMenu::DrawCentred(Tr(kPageNames[Page]), 55);
    CMenu::DrawNote(Note, kNoteY);
    if (Choosing >= 0) {
        DrawChoosing();
    }
}

void COptionsScreen::DrawChoosing() const {
    const int left = static_cast<int>(kChoosingSeconds - ChooseTimer) + 1;
    CMenu::DrawQuestion(Tr("NEW KEY FOR %s", {Tr(kKeyLabels[Choosing])}), Tr("PRESS IT NOW"),
                        Tr("B OR %s SECONDS: LEAVE IT AS IT IS", {std::to_string(left)}));
}
