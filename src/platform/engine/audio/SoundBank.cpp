#include "platform/engine/audio/SoundBank.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace qb {

namespace {
// A refused name as it can be shown in one line: control and non-ASCII bytes as \xNN.
std::string shown(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}
}  // namespace

bool SoundBank::isPlainName(std::string_view name) {
    // Letters, digits, '_' and '-' only: no separators, no "..", nothing a file system reads specially.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

const SoundClip& SoundBank::clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return *it->second;
    if (!isPlainName(name))
        throw SoundError(dir_.string() + ": \"" + shown(name) +
                         "\" is not a clip name (letters, digits, '_' and '-', up to 64)");
    const std::filesystem::path file = dir_ / (std::string(name) + ".json");
    if (!std::filesystem::is_regular_file(file)) throw SoundError(file.string() + ": no such sound clip");
    std::ifstream in(file);
    if (!in) throw SoundError(file.string() + ": cannot be read");
    nlohmann::json desc;
    try {
        desc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {  // out_of_range too: a number beyond a double
        throw SoundError(file.string() + ": not valid JSON (" + e.what() + ")");
    }
    auto clip = ClipSynth(desc, file.string()).render(std::string(name));
    return *clips_.emplace(std::string(name), std::move(clip)).first->second;
}

}  // namespace qb
