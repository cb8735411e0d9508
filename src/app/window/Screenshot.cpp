/*
 * Reads the GL framebuffer back, packs its RGBA pixels into an RGB PNG, and finds unused names for
 * such files.
 */
#include "app/window/Screenshot.h"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>
#include <stb_image_write.h>

namespace qb {

std::optional<std::string> Screenshot::save(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0) return std::string("the window has no area");
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    pixels_.resize(count * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // RGBA is the one read-back format OpenGL ES promises; the picture itself is opaque.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    // Packs in place, front to back: the write index i * 3 + c never passes the read index i * 4 +
    // c, so nothing is overwritten before it is read.
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c) pixels_[i * 3 + c] = pixels_[i * 4 + c];
    // GL's rows run bottom-up, a PNG's top-down.
    stbi_flip_vertically_on_write(1);
    std::error_code ec;
    // ec is not looked at: if the folder is still missing, the write below fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), width, height, 3, pixels_.data(), width * 3))
        return "cannot write " + file.string();
    return std::nullopt;
}

std::filesystem::path Screenshot::nextFreeName(const std::filesystem::path& folder) {
    for (int n = 1;; ++n) {
        std::filesystem::path p = folder / ("screenshot-" + std::to_string(n) + ".png");
        std::error_code ec;
        if (!std::filesystem::exists(p, ec)) return p;
    }
}

}  // namespace qb
