#pragma once
// A scene and the files it reads, packed into one byte string for the scene fuzzer: the top scene
// file, then for each further file a marker line "%%% <path under the assets folder>" and its bytes,
// up to the next marker line or the end:
//
//   {"objects": [{"include": "levels/A.json"}]}
//   %%% scenes/levels/A.json
//   {"name": "a"}
//
// Only paths under scenes/, templates/ and sounds/ made of plain names are kept, so an input never
// names a file outside its own assets folder.
#include <string>
#include <string_view>
#include <vector>

namespace qb::fuzz {

struct SceneBundle {
    struct File {
        std::string path;  // under the assets folder, e.g. "templates/BumbleBee.json"
        std::string bytes;
    };
    std::string top;
    std::vector<File> files;

    // Sections whose path is not kept are dropped; a later section for the same path wins.
    static SceneBundle parse(std::string_view bytes);
    std::string pack() const;
};

}  // namespace qb::fuzz
