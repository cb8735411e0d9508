#include "platform/engine/Settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace qb {

namespace {

using json = nlohmann::json;

// Quoted, with control characters and bad bytes escaped, so the message stays one line.
std::string quotedName(std::string_view s) {
    return json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

Settings::Settings(const std::filesystem::path& file) : file_(file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (!in) throw SettingsError(file.string() + ": cannot be read");
    parse(s.str());
}

Settings::Settings(const std::filesystem::path& file, std::string_view text) : file_(file) {
    parse(text);
}

void Settings::parse(std::string_view text) {
    found_ = true;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        throw SettingsError(file_.string() + ": not valid JSON (" + e.what() + ")");
    }
    if (!root.is_object()) throw SettingsError(file_.string() + ": must be a JSON object of text entries");
    for (const auto& [key, value] : root.items()) {
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            throw SettingsError(file_.string() + ": entry " + quotedName(key) +
                                " must be a non-empty text, not " +
                                (value.is_string() ? std::string("\"\"") : std::string(value.type_name())));
        entries_.emplace(key, value.get<std::string>());
    }
}

const std::string& Settings::text(std::string_view entry) const {
    if (auto it = entries_.find(entry); it != entries_.end()) return it->second;
    throw SettingsError(file_.string() + (found_ ? ": no entry " + quotedName(entry)
                                                 : ": no such file (looking for " + quotedName(entry) + ")"));
}

}  // namespace qb
