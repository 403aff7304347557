// Choosing the catalogue and looking texts up in it. Unlike gettext's own lookup this follows the
// environment's words whether or not the machine has that locale built, and it takes one
// catalogue: a text missing from it stays as written rather than coming from a catalogue of the
// next language, as the game's own texts are already in two languages.
#include "app/Language.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/Catalogue.h"
#include "app/DataFolder.h"

namespace {

constexpr const char* kDomain = "zentrova";

struct CShownLanguage {
    std::string Name;
    CCatalogue Catalogue;
};

// Built on the first call, so Tr works before any Use and then finds an empty catalogue.
CShownLanguage& ShownLanguage() {
    static CShownLanguage shown;
    return shown;
}

// An unset variable and an empty one come out the same, which lets Asked test for empty alone.
std::string Variable(const CLanguage::Variables& variable, const char* name) {
    const char* value = variable(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::vector<std::string> Split(const std::string& list, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= list.size()) {
        // After the last separator find gives npos, which min turns into the list's size; start
        // then passes the end and the loop stops. Empty parts are dropped: "ja::en" gives ja and
        // en.
        const size_t end = std::min(list.find(separator, start), list.size());
        if (end > start) parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The catalogue names a language may be found under, most particular first:
// ja_JP.UTF-8@mod, ja_JP@mod, ja_JP.UTF-8, ja_JP, ja.
std::vector<std::string> Variants(const std::string& language) {
    const size_t at = language.find('@');
    const std::string modifier = at == std::string::npos ? std::string() : language.substr(at);
    const std::string coded = language.substr(0, at);
    const std::string territory = coded.substr(0, coded.find('.'));
    const std::string bare = territory.substr(0, territory.find('_'));
    std::vector<std::string> variants;
    // Shorter names repeat themselves here: for "ja" all five are the same and one is kept. A name
    // with a slash is left out because Use makes it a single folder name in a path.
    for (const std::string& name : {language, territory + modifier, coded, territory, bare}) {
        const bool seen = std::find(variants.begin(), variants.end(), name) != variants.end();
        if (!name.empty() && !seen && name.find('/') == std::string::npos) variants.push_back(name);
    }
    return variants;
}

bool IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::vector<std::string> CLanguage::Asked(const Variables& variable) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Variable(variable, name);
        if (!locale.empty()) break;
    }
    // This comes before LANGUAGE is looked at: with LANG=C, a LANGUAGE of "ja" still gives no
    // languages.
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    std::vector<std::string> listed = Split(Variable(variable, "LANGUAGE"), ':');
    // A LANGUAGE holding nothing but colons splits into no parts and so counts as unset.
    return listed.empty() ? std::vector<std::string>{locale} : listed;
}

std::vector<std::string> CLanguage::Asked() {
    return Asked([](const char* name) -> const char* { return std::getenv(name); });
}

std::string CLanguage::Folder() {
    const std::filesystem::path exeDir = CDataFolder::ExecutableFolder();
    for (const std::filesystem::path& candidate : {exeDir / "locale", exeDir / ".." / "share" / "locale"}) {
        if (IsFolder(candidate)) return candidate.string();
    }
    // Neither folder exists, so Use will find no file under this path and keep the game's own
    // texts.
    return (exeDir / "locale").string();
}

bool CLanguage::Use(const std::vector<std::string>& languages, const std::string& folder,
                    std::string* error) {
    CShownLanguage& shown = ShownLanguage();
    // Cleared first, so every way out without a catalogue leaves the game's own texts. This also
    // ends the life of the translations Tr handed out earlier.
    shown = CShownLanguage();
    // All variants of one language are tried before the next language: "ja_JP" then "en" looks for
    // ja_JP, ja, en.
    for (const std::string& language : languages) {
        for (const std::string& variant : Variants(language)) {
            const std::filesystem::path path =
                std::filesystem::path(folder) / variant / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
            if (!IsFile(path)) continue;
            // Loaded into a local and moved over only on success, so a failed load leaves nothing
            // half shown. A failure also ends the search instead of trying the next language;
            // error must not be null, as the message is added to it.
            CCatalogue catalogue;
            if (!catalogue.Load(path.string(), error)) {
                *error += "; the texts stay as they are";
                return false;
            }
            shown.Name = variant;
            shown.Catalogue = std::move(catalogue);
            return true;
        }
    }
    // Finding no catalogue is not an error: Shown() is then empty.
    return true;
}

const std::string& CLanguage::Shown() {
    return ShownLanguage().Name;
}

const char* Tr(const char* text) {
    if (text == nullptr || *text == '\0') return text; // the empty text is the catalogue's header
    const std::string* shown = ShownLanguage().Catalogue.Find(text);
    return shown == nullptr ? text : shown->c_str();
}

std::string Tr(const char* text, std::initializer_list<std::string_view> fills) {
    // The text must not be null: the plain Tr hands null back, and a string_view can't be made
    // from it.
    const std::string_view shown = Tr(text);
    std::string filled;
    auto fill = fills.begin();
    for (size_t i = 0; i < shown.size(); ++i) {
        // "%s of %s" with 2 and 5 gives "2 of 5". Once the fills run out a "%s" stays as it is,
        // and spare fills are ignored. Filled-in text is not scanned again, so a "%s" inside a
        // fill is kept.
        if (shown[i] == '%' && i + 1 < shown.size() && shown[i + 1] == 's' && fill != fills.end()) {
            filled += *fill++;
            ++i;
        } else {
            filled += shown[i];
        }
    }
    return filled;
}
