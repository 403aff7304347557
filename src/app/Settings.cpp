// Reading the settings file: every line on its own, so one bad line costs only itself.
#include "app/Settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "app/Language.h"
#include "app/Quote.h"
#include "app/UserFolders.h"
#include "app/Words.h"

namespace {

// Accepts digits only, so a sign, a space or a decimal point makes it fail, while leading zeros
// pass: "007" gives 7. *out is written only on success, so on failure the caller has to set its
// own default.
bool ParseWhole(const std::string& text, int lo, int hi, int* out) {
    // The parameter is an unsigned char because std::isdigit is undefined for negative values,
    // which bytes above 127 would be where char is signed.
    const auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
    // Nine digits at most keeps std::stoi from throwing: 999999999 fits a 32-bit int, while ten
    // digits might not.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), digit)) {
        return false;
    }
    const int value = std::stoi(text);
    if (value < lo || value > hi) {
        return false;
    }
    *out = value;
    return true;
}

// Writes *out either way: the parsed value, or 100 with the reason in *problem.
bool ParseVolume(const std::string& value, int* out, std::string* problem) {
    if (ParseWhole(value, 0, 100, out)) {
        return true;
    }
    *out = 100;
    *problem = Tr("a whole number from 0 to 100 is needed; using 100");
    return false;
}

// An empty value gives an empty list, and a comma at the end adds no part, but an empty part
// between commas is kept: "Z,,X" gives "Z", "" and "X".
std::vector<std::string> SplitCommas(const std::string& value) {
    std::vector<std::string> parts;
    std::istringstream in(value);
    for (std::string part; std::getline(in, part, ',');) {
        parts.push_back(CWords::Trimmed(part));
    }
    return parts;
}

} // namespace

// Built once and shared. The order matters: it is the order in which clashes are looked for and in
// which Names() lists the keys.
const std::vector<CSettings::KeySetting>& CSettings::KeySettings() {
    static const std::vector<KeySetting> keys = {
        {"left", kit::Key::Left},    {"right", kit::Key::Right},   {"up", kit::Key::Up},
        {"down", kit::Key::Down},    {"fire", kit::Key::Z},        {"lock_on", kit::Key::X},
        {"companions", kit::Key::C}, {"toward", kit::Key::A},      {"away", kit::Key::B},
        {"pause", kit::Key::P},      {"frame_rate", kit::Key::F5}, {"quit", kit::Key::Escape},
    };
    return keys;
}

// With no configuration folder the path is empty, which Load takes as a missing file.
std::string CSettings::DefaultPath() {
    const std::string folder = CUserFolders::Config();
    return folder.empty() ? std::string() : folder + "/settings.ini";
}

void CSettings::Load(const std::string& path, std::vector<std::string>* warnings) {
    std::error_code error;
    // The error_code overload doesn't throw; a path whose existence can't be determined counts as
    // missing too, and leaves the settings untouched.
    if (path.empty() || !std::filesystem::exists(path, error)) {
        return;
    }
    // A directory may open as a stream on some platforms and fail only when read, so it is ruled
    // out first. Setting errno to 0 otherwise keeps an older error from being reported as this
    // one.
    errno = std::filesystem::is_directory(path, error) ? EISDIR : 0;
    std::ifstream in;
    if (errno == 0) {
        in.open(path, std::ios::binary);
    }
    if (!in.is_open()) {
        // EIO stands in when the open failed without setting errno, so the warning never gives
        // "success" as its reason.
        warnings->push_back(
            path + ": " +
            Tr("cannot be read (%s); using the default settings", {std::strerror(errno ? errno : EIO)}));
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Parse(text.str(), path, warnings);
}

void CSettings::Parse(const std::string& text, const std::string& name, std::vector<std::string>* warnings) {
    std::istringstream in(text);
    // Problems are held back until the whole text is read, because clashes between keys can only
    // be judged then.
    std::vector<std::pair<int, std::string>> problems; // by line
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // SetKeys takes the line number from this member, so it has to be current before Set is
        // called.
        lineNo_ = lineNo;
        line = CWords::Trimmed(line);
        if (line.empty() || line[0] == '#' || line[0] == ';' || (line[0] == '[' && line.back() == ']')) {
            continue;
        }
        // The first "=" splits the line, so a value may contain further ones.
        const size_t equals = line.find('=');
        std::string problem;
        if (equals == std::string::npos) {
            problem = Tr("not a setting (expected \"name = value\"); ignored");
        } else if (!Set(CWords::Lower(CWords::Trimmed(line.substr(0, equals))),
                        CWords::Trimmed(line.substr(equals + 1)), &problem)) {
            // The name is quoted as the file spells it, not in the lower case used for matching.
            problem = CQuote::Text(CWords::Trimmed(line.substr(0, equals))) + ": " + problem;
        }
        if (!problem.empty()) {
            problems.emplace_back(lineNo, problem);
        }
    }
    // Runs after the last line, since a later line may rebind a key and so end a clash that an
    // earlier one seemed to make.
    SettleSharedKeys(&problems);
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, problem] : problems) {
        warnings->push_back(name + ":" + std::to_string(line) + ": " + problem);
    }
}

// A binding replaces the default key rather than adding to it.
std::vector<std::string> CSettings::KeysOf(kit::Key key) const {
    for (const kit::KeyBinding& binding : KeyBindings) {
        if (binding.key == key) {
            return binding.names;
        }
    }
    return {kit::KeyName(key)};
}

// A keyboard key may serve one game key only: Z bound to quit as well would end the game at the
// first shot. Of two game keys sharing one, the one the file bound gives way to one left at its
// default, and of two the file bound, the later line gives way; giving way puts it back on its
// default, which may start another clash, settled the same way. So a default key is never lost,
// and quitting always keeps a key: Escape, unless the file gave it another.
void CSettings::SettleSharedKeys(std::vector<std::pair<int, std::string>>* problems) {
    const std::vector<KeySetting>& keys = KeySettings();
    for (bool settled = false; !settled;) {
        settled = true;
        for (size_t a = 0; a < keys.size() && settled; ++a) {
            for (size_t b = a + 1; b < keys.size() && settled; ++b) {
                if (!SharedKey(keys[a].key, keys[b].key)) {
                    continue;
                }
                const bool aBound = bindingLine_.count(keys[a].key) != 0;
                const bool bBound = bindingLine_.count(keys[b].key) != 0;
                // The larger line number is the later line. If only one of the two has a line,
                // that one gives way: key_quit = Z yields to fire's default Z.
                const bool aGives =
                    aBound && (!bBound || bindingLine_.at(keys[a].key) > bindingLine_.at(keys[b].key));
                const KeySetting& giver = aGives ? keys[a] : keys[b];
                const KeySetting& keeper = aGives ? keys[b] : keys[a];
                // The giver is passed first so that the warning spells the key as the giver's own
                // line does.
                const std::string shared = *SharedKey(giver.key, keeper.key); // as the line spells it
                problems->emplace_back(
                    bindingLine_.at(giver.key),
                    Tr("key_%s: %s would be both key_%s and key_%s; using %s",
                       {giver.name, CQuote::Text(shared), keeper.name, giver.name, kit::KeyName(giver.key)}));
                // Has to follow the warning, which still needs the giver's line number; at() would
                // throw once it is erased.
                Unbind(giver.key);
                settled = false;
            }
        }
    }
}

// Key names are SDL's, matched without regard to case; the name is given as `a` spells it.
std::optional<std::string> CSettings::SharedKey(kit::Key a, kit::Key b) const {
    const std::vector<std::string> aKeys = KeysOf(a);
    const std::vector<std::string> bKeys = KeysOf(b);
    for (const std::string& aKey : aKeys) {
        for (const std::string& bKey : bKeys) {
            if (CWords::Lower(aKey) == CWords::Lower(bKey)) {
                return aKey;
            }
        }
    }
    return std::nullopt;
}

// Removes the binding and its line together, so that the key counts as left at its default when
// clashes are settled. Does nothing for an unbound key.
void CSettings::Unbind(kit::Key key) {
    KeyBindings.erase(std::remove_if(KeyBindings.begin(), KeyBindings.end(),
                                     [key](const kit::KeyBinding& b) { return b.key == key; }),
                      KeyBindings.end());
    bindingLine_.erase(key);
}

// A bad value puts the setting back to its default, which the warning names.
bool CSettings::Set(const std::string& name, const std::string& value, std::string* problem) {
    // Keywords are compared in lower case, but key names go on as `value`, so warnings can show
    // the player's spelling.
    const std::string word = CWords::Lower(value);
    if (name == "fullscreen") {
        if (word == "ask" || word == "yes" || word == "no") {
            StartFullScreen =
                word == "ask" ? FullScreen::Ask : (word == "yes" ? FullScreen::Yes : FullScreen::No);
            return true;
        }
        StartFullScreen = FullScreen::Ask;
        *problem = Tr("ask, yes or no is needed; using ask");
        return false;
    }
    if (name == "window_scale") {
        if (word == "1" || word == "2" || word == "fit") {
            // "fit" is stored as 0; for the others the digit's character becomes its number, '2' -
            // '0' being 2.
            WindowScale = word == "fit" ? 0 : word[0] - '0';
            return true;
        }
        WindowScale = 1;
        *problem = Tr("1, 2 or fit is needed; using 1");
        return false;
    }
    if (name == "music_volume") {
        return ParseVolume(value, &MusicVolume, problem);
    }
    if (name == "effects_volume") {
        return ParseVolume(value, &EffectsVolume, problem);
    }
    if (name == "gamepad_dead_zone") {
        if (ParseWhole(value, 10, 90, &GamepadDeadZone)) {
            return true;
        }
        // Needed even though a failed parse writes nothing: an earlier line may have set 30, and
        // the warning promises 50.
        GamepadDeadZone = 50;
        *problem = Tr("a whole number from 10 to 90 is needed; using 50");
        return false;
    }
    if (name == "language") {
        if (word == "auto" || word == "en" || word == "ja") {
            Language = word;
            return true;
        }
        Language = "auto";
        *problem = Tr("auto, en or ja is needed; using auto");
        return false;
    }
    if (name == "continues") {
        if (ParseWhole(value, 0, 9, &Continues)) {
            return true;
        }
        Continues = 3;
        *problem = Tr("a whole number from 0 to 9 is needed; using 3");
        return false;
    }
    if (name == "effects") {
        if (CEffectsLook::ParseSetting(word, &Effects)) {
            return true;
        }
        Effects = CEffectsLook::Setting::Auto;
        *problem = Tr("auto, full or light is needed; using auto");
        return false;
    }
    for (const KeySetting& key : KeySettings()) {
        if (name == std::string("key_") + key.name) {
            return SetKeys(key.key, value, problem);
        }
    }
    *problem = Tr("unknown setting; ignored");
    return false;
}

// A bad binding leaves the key on its default key, whatever an earlier line bound it to.
bool CSettings::SetKeys(kit::Key key, const std::string& value, std::string* problem) {
    // Comes before any check, so a failure below leaves the default, and a success can't leave two
    // bindings for one key.
    Unbind(key);
    kit::KeyBinding binding{key, SplitCommas(value)};
    if (binding.names.empty()) {
        *problem = Tr("a key name is needed; using %s", {kit::KeyName(key)});
        return false;
    }
    // One unknown name rejects the whole list: "Space, Nokey" doesn't bind Space either.
    for (const std::string& keyName : binding.names) {
        if (!kit::KeyboardKeyKnown(keyName)) {
            *problem =
                Tr("no keyboard key is called \"%s\"; using %s", {CQuote::Text(keyName), kit::KeyName(key)});
            return false;
        }
    }
    KeyBindings.push_back(binding);
    // Recorded only for an accepted binding; SettleSharedKeys uses it to tell bound keys from
    // defaults and to find the later line.
    bindingLine_[key] = lineNo_;
    return true;
}

// Every name here needs a branch in both Set and ValueText, or it couldn't be read back or would
// be written with an empty value.
std::vector<std::string> CSettings::Names() {
    std::vector<std::string> names = {"fullscreen",        "window_scale", "music_volume", "effects_volume",
                                      "gamepad_dead_zone", "continues",    "language",     "effects"};
    for (const KeySetting& key : KeySettings()) {
        names.push_back(std::string("key_") + key.name);
    }
    return names;
}

// The reverse of Set: the text given for a setting is in the form Set reads. An unknown name gives
// an empty string.
std::string CSettings::ValueText(const std::string& name) const {
    if (name == "fullscreen") {
        return StartFullScreen == FullScreen::Ask ? "ask"
                                                  : (StartFullScreen == FullScreen::Yes ? "yes" : "no");
    }
    if (name == "window_scale") {
        return WindowScale == 0 ? "fit" : std::to_string(WindowScale);
    }
    if (name == "language") {
        return Language;
    }
    if (name == "effects") {
        return CEffectsLook::SettingName(Effects);
    }
    const std::pair<const char*, int> numbers[] = {{"music_volume", MusicVolume},
                                                   {"effects_volume", EffectsVolume},
                                                   {"gamepad_dead_zone", GamepadDeadZone},
                                                   {"continues", Continues}};
    for (const auto& [numberName, value] : numbers) {
        if (name == numberName) {
            return std::to_string(value);
        }
    }
    for (const KeySetting& key : KeySettings()) {
        if (name == std::string("key_") + key.name) {
            std::string text;
            // Goes through KeysOf, so an unbound key is written out with its default's name.
            for (const std::string& keyName : KeysOf(key.key)) {
                text += (text.empty() ? "" : ", ") + keyName;
            }
            return text;
        }
    }
    return std::string();
}

void CSettings::BindKeys(kit::Key key, const std::vector<std::string>& names) {
    Unbind(key);
    // A lone default key is compared without regard to case, so "z" for fire leaves no binding.
    // Default and another key together are kept as a binding, and so is an empty list, which
    // leaves the game key without keys.
    if (names.size() != 1 || CWords::Lower(names[0]) != CWords::Lower(kit::KeyName(key))) {
        KeyBindings.push_back({key, names});
    }
}

// Copies only what kit::Config takes here; full screen, language, effects and continues are not
// passed on by this call.
void CSettings::ApplyTo(kit::Config* config) const {
    config->windowScale = WindowScale;
    config->musicVolume = MusicVolume;
    config->effectsVolume = EffectsVolume;
    config->gamepadDeadZone = GamepadDeadZone;
    config->keyBindings = KeyBindings;
}
