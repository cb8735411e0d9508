#pragma once
// The engine's sound clips, by name: sounds/<name>.json in the assets folder, rendered on first use
// and kept (at a stable address) until the engine goes, so sources and the mixer hold plain pointers.
// Game thread only: scenes are built there, and background loads only read files.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/audio/ClipSynth.h"
#include "platform/engine/audio/SoundClip.h"

namespace qb {

class SoundBank {
public:
    explicit SoundBank(std::filesystem::path soundsDir) : dir_(std::move(soundsDir)) {}
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // Throws SoundError naming the file: unknown clip, unreadable or invalid file, or a name that is
    // not a plain file name (clip names come from scene files and must stay inside sounds/).
    const SoundClip& clip(std::string_view name);
    static bool isPlainName(std::string_view name);

private:
    std::filesystem::path dir_;
    std::map<std::string, std::unique_ptr<SoundClip>, std::less<>> clips_;
};

}  // namespace qb
