#pragma once
// The game's addresses and names that are not scene content: store and developer pages, privacy
// policy, feedback address, publisher, advertising test device, scene names. One JSON object of text
// entries in the assets folder's settings.json, read once when the engine starts.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qb {

// Always one line, naming the file and, where there is one, the entry.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Settings {
public:
    static constexpr const char* kFileName = "settings.json";

    // Reads the file. A file that is not a JSON object whose entries are all non-empty texts throws
    // SettingsError. A folder without the file (a test's scene folder) gives no entries: each lookup
    // then says the file is missing.
    explicit Settings(const std::filesystem::path& file);
    // Parses text as the file's content; `file` only names it in errors.
    Settings(const std::filesystem::path& file, std::string_view text);

    // The entry's text; throws SettingsError naming the file and the entry when there is none.
    const std::string& text(std::string_view entry) const;

private:
    void parse(std::string_view text);

    std::filesystem::path file_;
    bool found_ = false;
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace qb
