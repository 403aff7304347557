// A line is looked at as the reader looks at it: trimmed, "name = value", the name in any case.
#include "app/SettingsFile.h"

#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/AtomicFile.h"
#include "app/Settings.h"
#include "app/Words.h"

namespace {

// The setting a line names, lower case; empty for comments, blank lines, sections and non-settings.
std::string NameOf(const std::string& line) {
    const std::string trimmed = CWords::Trimmed(line);
    if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';' || trimmed[0] == '[') {
        return std::string();
    }
    const size_t equals = trimmed.find('=');
    return equals == std::string::npos ? std::string()
                                       : CWords::Lower(CWords::Trimmed(trimmed.substr(0, equals)));
}

// A line the reader takes without a word.
bool Readable(const std::string& line) {
    CSettings settings;
    std::vector<std::string> warnings;
    settings.Parse(line + "\n", "", &warnings);
    return warnings.empty();
}

// The line with its value replaced: everything up to the value (name, spacing, "=", spacing) and a
// carriage return at its end stay.
std::string WithValue(const std::string& line, const std::string& value) {
    const size_t equals = line.find('=');
    size_t start = line.find_first_not_of(" \t", equals + 1);
    const bool carriageReturn = !line.empty() && line.back() == '\r';
    if (start == std::string::npos || (carriageReturn && start == line.size() - 1)) {
        start = line.size() - (carriageReturn ? 1 : 0);
    }
    return line.substr(0, start) + value + (carriageReturn ? "\r" : "");
}

} // namespace

std::string CSettingsFile::Rewrite(const std::string& text, const Changes& changes) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::vector<std::string> added;
    for (const auto& [name, value] : changes) {
        const std::string wanted = CWords::Lower(name);
        std::optional<size_t> last;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (NameOf(lines[i]) == wanted) {
                last = i;
            }
        }
        if (last && Readable(lines[*last])) {
            lines[*last] = WithValue(lines[*last], value);
        } else {
            added.push_back(name + " = " + value);
        }
    }
    std::string rewritten;
    for (const std::string& line : lines) {
        rewritten += line + "\n";
    }
    if (!text.empty() && text.back() != '\n' && !lines.empty()) {
        rewritten.pop_back(); // the file's last line had no end, and keeps none unless lines follow
        if (!added.empty()) {
            rewritten += "\n";
        }
    }
    for (const std::string& line : added) {
        rewritten += line + "\n";
    }
    return rewritten;
}

bool CSettingsFile::Save(const std::string& path, const Changes& changes, std::string* error) {
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    const auto rewrite = [&](const std::optional<std::string>& current) -> std::optional<std::string> {
        return Rewrite(current.value_or(std::string()), changes);
    };
    return CAtomicFile::Merge(path, rewrite, error);
}
