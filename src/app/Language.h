// The language of the game's texts: gettext catalogues (LOCALE/LANG/LC_MESSAGES/zentrova.mo, built
// from po/ by msgfmt), chosen from the environment as gettext chooses, or by the player's
// `language` setting. Without a catalogue every text is the game's own, exactly as written.
//
// A text shown as text is written in the code as Tr("START"); a text in a table, which is shown
// later through Tr, is marked where it is written with TR_MARK("..."). Both are what xgettext
// collects into the catalogues' template (see po/README.md).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class CLanguage {
public:
    using Variables = std::function<const char*(const char*)>;

    // The languages the environment asks for, best first, by gettext's rule: none when the
    // messages' locale (LC_ALL, else LC_MESSAGES, else LANG) is unset, C or POSIX; otherwise the
    // list in LANGUAGE ("ja:en"), else that locale's own name ("ja_JP.UTF-8").
    static std::vector<std::string> Asked(const Variables& variable);
    static std::vector<std::string> Asked();
    // The catalogues' folder: <executable dir>/locale in a build, else <executable dir>/../share/locale.
    static std::string Folder();
    // Shows the texts in the first of `languages` that has a catalogue in `folder` ("ja_JP.UTF-8"
    // finds ja_JP, then ja); with none, the game's own texts. False, with the game's own texts and
    // one line in *error, when that catalogue can't be read.
    static bool Use(const std::vector<std::string>& languages, const std::string& folder, std::string* error);
    // The catalogue shown ("en", "ja"); empty for the game's own texts.
    static const std::string& Shown();
};

// `text` in the shown language; `text` itself when the catalogue has no translation of it. The
// translation lasts until the next Use.
const char* Tr(const char* text);
// The same with each "%s" of the shown text filled from `fills` in turn.
std::string Tr(const char* text, std::initializer_list<std::string_view> fills);

// A text for the catalogues, written in a table and shown later through Tr.
#define TR_MARK(text) text
