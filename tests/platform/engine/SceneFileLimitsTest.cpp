// Scene files from outside must fail with one line, not run the loader out of stack or memory:
// nesting is bounded in every file, objects are bounded across included files, and a sound file's
// errors name the scene that wanted it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "TestComponents.h"
#include "app/AllTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneObject.h"

namespace qb::test {
namespace {

using ::testing::HasSubstr;

// Wraps the leaf in a chain of objects named "n": levels = 2 gives n, n, leaf, three objects deep.
// In the JSON each level counts twice, once for the object and once for its children array.
std::string nestedChildren(int levels, const std::string& leaf = R"({"name": "leaf"})") {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "n", "children": [)";
        close += "]}";
    }
    return open + leaf + close;
}

// levels = 3 gives [[[]]], which is valid JSON however deep it goes.
std::string nestedArray(int levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

struct Case {
    std::string label;
    std::vector<std::pair<std::string, std::string>> files;  // scenes/Bad.json among them
    // Each of these must appear in the error.
    std::vector<std::string> fragments;
};

// Include paths start from scenes/, so this names scenes/levels/Deep.json.
const std::string kIncludesDeep = R"({"objects": [{"include": "levels/Deep.json"}]})";

// The rows reach different bounds. 70 nested children make 2 + 2 * 70 + 1 = 143 JSON levels, under
// 256, yet exceed 64 objects. In the row across files, the scene adds 40 objects and the included
// file 41, each under 64 alone; only a depth carried over into the include catches the 81. 1e400
// is well-formed JSON, but a double ends near 1.8e308.
std::vector<Case> cases() {
    return {
        {"children 20,000 deep",
         {{"scenes/Bad.json", R"({"objects": [)" + nestedChildren(20000) + "]}"}},
         {"Bad.json", "nested deeper than 256 levels"}},
        {"an array 100,000 deep in an included file",
         {{"scenes/Bad.json", kIncludesDeep},
          {"scenes/levels/Deep.json",
           R"({"name": "d", "components": [{"type": "Text", "text": )" + nestedArray(100000) + "}]}"}},
         {"Deep.json", "nested deeper than 256 levels"}},
        {"objects 70 deep, under the nesting bound of a file",
         {{"scenes/Bad.json", R"({"objects": [)" + nestedChildren(70) + "]}"}},
         {"Bad.json", "\"children\"", "objects nest deeper than 64 levels"}},
        {"objects deeper than the bound across included files",
         {{"scenes/Bad.json",
           R"({"objects": [)" + nestedChildren(40, R"({"include": "levels/Deep.json"})") + "]}"},
          {"scenes/levels/Deep.json", nestedChildren(40)}},
         {"objects nest deeper than 64 levels"}},
        {"a number beyond a double in a sound file",
         {{"scenes/Bad.json", R"({"objects": [{"name": "speaker", "components": [
              {"type": "AudioSource", "clip": "sound:boom"}]}]})"},
          {"sounds/boom.json", R"({"layers": [{"tone": 1e400}]})"}},
         {"Bad.json", "\"speaker\"", "\"AudioSource.clip\"", "boom.json", "1e400"}},
    };
}

TEST(SceneFileLimits, DeepOrOutOfRangeFilesFailWithOneLine) {
    // The rows use Text and AudioSource, so the app's types are registered here.
    registerAllTypes();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.label);
        // New folders and a new engine for each row keep one row's files out of the next.
        TempDir assets, data;
        for (const auto& [path, text] : c.files) assets.write(path, text);
        EngineOptions o;
        o.assetsDir = assets.path();
        o.dataDir = data.path();
        o.traceToMemory = true;
        o.quietLog = true;
        Engine engine(o);
        try {
            engine.scenes().loadNow("Bad");
            ADD_FAILURE() << "the scene loaded";
        } catch (const SceneError& e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
            // Keeps the message from quoting its input: 20,000 nested children are about 580,000
            // characters of text.
            EXPECT_LT(msg.size(), 1000u) << msg;
            for (const std::string& f : c.fragments) EXPECT_THAT(msg, HasSubstr(f));
        }
    }
}

// The deepest chain that still loads: top, 62 objects named "n" and the leaf make 1 + 62 + 1 = 64
// levels over two files. One level more would be refused.
TEST(SceneFileLimits, NestingUpToTheBoundLoads) {
    registerAllTypes();
    TempDir assets, data;
    assets.write("scenes/Deep.json",
                 R"({"objects": [{"name": "top", "children": [{"include": "levels/Deep.json"}]}]})");
    assets.write("scenes/levels/Deep.json", nestedChildren(62));
    EngineOptions o;
    o.assetsDir = assets.path();
    o.dataDir = data.path();
    o.traceToMemory = true;
    o.quietLog = true;
    Engine engine(o);
    ASSERT_NO_THROW(engine.scenes().loadNow("Deep"));
    EXPECT_NE(engine.scene()->findAllNamed("leaf").front(), nullptr);
    EXPECT_EQ(engine.scene()->findAllNamed("n").size(), 62u);
}

}  // namespace
}  // namespace qb::test
