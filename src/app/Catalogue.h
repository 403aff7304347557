// A gettext message catalogue, as msgfmt writes it (a .mo file): the translation of each text.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

class CCatalogue {
public:
    // False with what is wrong in *error (the catalogue is then empty) for bytes that are not a
    // catalogue, or whose texts are not UTF-8.
    bool Parse(std::string_view bytes, std::string* error);
    // The same for a file; its name leads the error.
    bool Load(const std::string& path, std::string* error);
    // The translation of `text`, or null when there is none.
    const std::string* Find(std::string_view text) const;
    size_t Size() const { return translations_.size(); }

private:
    std::map<std::string, std::string, std::less<>> translations_;
};
