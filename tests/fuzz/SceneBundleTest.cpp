/*
 * Checks the text format that packs a scene and its asset files into one input: a top part, then
 * sections that each start with a marker line naming a path. The tests cover packing and reading
 * back, which paths are kept, and where a marker counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "fuzz/inputs/SceneBundle.h"

namespace qb::fuzz {
namespace {

TEST(SceneBundle, PackAndParseRoundTrip) {
    SceneBundle b;
    // The contents include a body ending in a newline and an empty one, so the round trip shows
    // that neither gains or loses a byte.
    b.top = "{\"objects\": [{\"include\": \"levels/A.json\"}]}";
    b.files = {
        {"scenes/levels/A.json", "{\"name\": \"a\"}\n"}, {"templates/T.json", ""}, {"sounds/s.json", "{}"}};
    const SceneBundle back = SceneBundle::parse(b.pack());
    EXPECT_EQ(back.top, b.top);
    ASSERT_EQ(back.files.size(), b.files.size());
    for (size_t i = 0; i < b.files.size(); ++i) {
        EXPECT_EQ(back.files[i].path, b.files[i].path);
        EXPECT_EQ(back.files[i].bytes, b.files[i].bytes);
    }
}

// The fuzzer writes these files under its own assets folder: no path may lead out of it.
TEST(SceneBundle, KeepsOnlyPlainPathsUnderTheAssetFolders) {
    // At most four parts are allowed: scenes/a/b/c.json is kept, one folder deeper is not.
    const struct {
        const char* path;
        bool kept;
    } cases[] = {
        {"scenes/levels/A.json", true},
        {"templates/T.json", true},
        {"sounds/s.json", true},
        {"scenes/a/b/c.json", true},
        {"scenes/a/b/c/d.json", false},
        {"scenes", false},
        {"scenes/", false},
        {"scenes/../x.json", false},
        {"scenes/./x.json", false},
        {"scenes//x.json", false},
        {"/scenes/x.json", false},
        {"../scenes/x.json", false},
        {"data/settings.sqlite", false},
        {"scenes/a\\..\\x.json", false},
        {"scenes/a\tb.json", false},
    };
    for (const auto& c : cases) {
        const SceneBundle b = SceneBundle::parse(std::string("top\n%%% ") + c.path + "\nbody");
        EXPECT_EQ(b.files.size(), c.kept ? 1u : 0u) << c.path;
        // A refused section is dropped with its body; nothing of it spills into the top. The
        // newline before the marker is not part of the top either.
        EXPECT_EQ(b.top, "top") << c.path;
    }
}

TEST(SceneBundle, MarkerOnlyAtTheStartOfALine) {
    const SceneBundle b = SceneBundle::parse("%%% scenes/a.json\nx %%% scenes/b.json\n%%% scenes/a.json\ny");
    // The text opens with a marker, so nothing is left for the top.
    EXPECT_EQ(b.top, "");
    ASSERT_EQ(b.files.size(), 1u);
    EXPECT_EQ(b.files[0].bytes, "y");  // the later section for the same path wins
}

}  // namespace
}  // namespace qb::fuzz
