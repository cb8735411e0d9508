#pragma once
// A folder of the process's own under the temporary directory, emptied before each fuzz input and
// removed when the process ends normally. A crashing run leaves it behind for a look.
#include <filesystem>
#include <string_view>

namespace qb::fuzz {

class ScratchDir {
public:
    // `tag` names the folder, so leftovers show which target made them.
    explicit ScratchDir(std::string_view tag);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Removes everything inside, keeping the folder.
    void clear() const;
    // Creates the folders on the way. A file that cannot be placed (its path runs through a file) is
    // left out, as if the input had not named it.
    void write(const std::filesystem::path& relative, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace qb::fuzz
