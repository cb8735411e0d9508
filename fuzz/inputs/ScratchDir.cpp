/*
 * Makes a uniquely named folder, fills and empties it on request, and deletes it in the
 * destructor.
 */
#include "fuzz/inputs/ScratchDir.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace qb::fuzz {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(std::string_view tag) {
    std::string tmpl = (fs::temp_directory_path() / ("qb-fuzz-" + std::string(tag) + "-XXXXXX")).string();
    // mkdtemp() replaces the XXXXXX in place, so tmpl holds the real folder name afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a folder like " + tmpl);
    path_ = tmpl;
}

ScratchDir::~ScratchDir() {
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void ScratchDir::clear() const {
    for (const fs::directory_entry& e : fs::directory_iterator(path_)) fs::remove_all(e.path());
}

void ScratchDir::write(const fs::path& relative, std::string_view bytes) const {
    const fs::path p = path_ / relative;
    std::error_code ec;
    // A failure here shows up as a stream that does not open, and the write then does nothing.
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qb::fuzz
