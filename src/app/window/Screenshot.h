#pragma once
// PNG pictures of what the window shows: the frame just drawn, read back before it is presented.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qb {

class Screenshot {
public:
    // Saves the current GL framebuffer (width × height pixels) to a PNG file; returns the problem
    // when the file cannot be written.
    std::optional<std::string> save(const std::filesystem::path& file, int width, int height);

    // screenshot-1.png, screenshot-2.png, ...: the first of those not yet in the folder.
    static std::filesystem::path nextFreeName(const std::filesystem::path& folder);

private:
    std::vector<unsigned char> pixels_;  // kept: a steady window size reuses it
};

}  // namespace qb
