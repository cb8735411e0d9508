/*
 * Checks how the engine swaps scenes: at once, at the end of a frame, or in the background through
 * a handle that reports progress. The fixture loads First and runs one frame, so a test begins
 * with a started scene and an empty journal. Requests go to the scene manager, and engine frames
 * carry them out. Results are read from the journal, where the scenes' components write their
 * lifecycle calls in order, and from the in-memory trace, which gives scene loads and starts their
 * frame numbers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "TestComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using test::journal;
using test::TempDir;
using test::Witness;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using json = nlohmann::json;

constexpr float kDt = 1 / 60.0f;

// The `scene` events of the trace, each as {name, phase, mode, frame}.
std::vector<std::string> sceneEvents(const Trace& trace) {
    std::vector<std::string> out;
    const std::string& text = trace.memory();
    // A last line without a newline gives end == npos; substr then cuts the huge length down to
    // the rest of the text, and start jumps to the size to end the loop. A trailing newline leaves
    // start at the size too, so json::parse gets no empty piece, on which it would throw.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        json line = json::parse(text.substr(start, end - start));
        if (line["ev"] == "scene")
            out.push_back(line["name"].get<std::string>() + " " + line["phase"].get<std::string>() + " " +
                          line["mode"].get<std::string>() + " f" + std::to_string(line["f"].get<int>()));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// Starts in the First scene (tests/data/scenes-manager) after one frame, with an empty journal.
class SceneChange : public ::testing::Test {
protected:
    // Types are registered before loadNow builds a scene that uses them. The frame gets the Start
    // calls over with, so after the clear the next frame shows just Update calls.
    SceneChange() {
        test::registerTestComponents();
        engine_.scenes().loadNow("First");
        engine_.frame(kDt);
        journal().clear();
    }
    static EngineOptions options(const TempDir& data) {
        EngineOptions o;
        o.assetsDir = fs::path(QB_TEST_DIR) / "data/scenes-manager";
        o.dataDir = data.path();
        o.traceToMemory = true;
        o.quietLog = true;
        return o;
    }
    std::string sceneName() const { return engine_.scene() ? engine_.scene()->name() : "none"; }
    int64_t frameCount() const { return engine_.time().frameCount(); }
    std::string f(int64_t frame) const { return " f" + std::to_string(frame); }

    // Declared before engine_, because members are initialised in this order: options() needs its
    // path, and it is destroyed after the engine.
    TempDir data_;
    Engine engine_{options(data_)};
};

TEST_F(SceneChange, ImmediateLoadReplacesTheSceneAtTheEndOfTheFrame) {
    // Asked for in the first object's Update: the rest of the frame still runs on the old scene.
    engine_.scene()->find("first")->getComponent<Witness>()->loadOnUpdate = "Second";
    engine_.frame(kDt);
    const int64_t loadFrame = frameCount();
    EXPECT_EQ(sceneName(), "Second");
    // The old scene's OnDestroy counted a visit in the stored settings; the new Awake reads it, and
    // sees the whole new scene built (its peer is authored later in the file).
    EXPECT_THAT(journal(), ElementsAre("first.Update", "second.Update", "first.OnDisable", "second.OnDisable",
                                       "first.OnDestroy", "second.OnDestroy",
                                       "early.Awake peer=late+Receiver visits=1", "early.OnEnable"));
    journal().clear();
    // Start is not part of the swap: it waits for the new scene's first frame and comes just
    // before Update there.
    engine_.frame(kDt);
    EXPECT_THAT(journal(), ElementsAre("early.Start", "early.Update"));
    EXPECT_THAT(sceneEvents(engine_.trace()),
                ElementsAre("First load immediate f0", "First start immediate f0",
                            "Second load immediate" + f(loadFrame), "Second start immediate" + f(loadFrame)));
}

// A script command or a press in the first frame of a new scene finds its components started.
TEST_F(SceneChange, ASwappedInSceneStartsBeforeTheNextFramesInput) {
    using Request = std::function<void(SceneManager&)>;
    // The background request drops the returned handle, so this also shows that a load nobody
    // holds on to still finishes.
    const std::pair<const char*, Request> requests[] = {
        {"immediate", [](SceneManager& m) { m.loadScene("Second"); }},
        {"background", [](SceneManager& m) { m.loadSceneAsync("Second"); }},
    };
    for (const auto& [mode, request] : requests) {
        SCOPED_TRACE(mode);
        engine_.onInput = nullptr;
        // Goes back to First, since the previous round ended in Second; otherwise the loop below
        // would stop before its first frame and test no swap.
        engine_.scenes().loadNow("First");
        request(engine_.scenes());
        while (sceneName() != "Second") engine_.frame(kDt);
        journal().clear();
        engine_.onInput = [] { journal().push_back("input"); };
        engine_.frame(kDt);
        EXPECT_THAT(journal(), ElementsAre("early.Start", "input", "early.Update"));
    }
}

TEST_F(SceneChange, TimeScaleAndStoredSettingsSurviveTheChange) {
    engine_.time().setTimeScale(0.25f);
    engine_.prefs().setInt("unlocklevel", 3);
    engine_.scenes().loadScene("Second");
    EXPECT_EQ(sceneName(), "First") << "not before the end of the frame";
    engine_.frame(kDt);
    EXPECT_EQ(sceneName(), "Second");
    EXPECT_FLOAT_EQ(engine_.time().timeScale(), 0.25f);
    EXPECT_EQ(engine_.prefs().getInt("unlocklevel"), 3);
    // Written by the old scene while it was torn down, so settings changed during the swap itself
    // are kept too.
    EXPECT_EQ(engine_.prefs().getInt("visits"), 1);
}

TEST_F(SceneChange, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    // Loading counts frames, not scaled time: a paused game still loads.
    engine_.time().setTimeScale(0);
    const int64_t requestFrame = frameCount();
    std::shared_ptr<AsyncSceneLoad> op = engine_.scenes().loadSceneAsync("Second");
    // Must be set before the second frame, which would otherwise activate the scene as soon as it
    // is loaded.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->sceneName(), "Second");
    EXPECT_EQ(op->progress(), 0.0f);
    engine_.frame(kDt);
    EXPECT_EQ(op->progress(), 0.45f);
    engine_.frame(kDt);
    EXPECT_EQ(op->progress(), 0.9f);
    for (int i = 0; i < 90; ++i) {
        engine_.frame(kDt);
        ASSERT_EQ(op->progress(), 0.9f) << "held frame " << i;
        ASSERT_FALSE(op->isDone());
        ASSERT_EQ(sceneName(), "First");
    }
    // 2 loading frames plus 90 held frames make 92 updates, even with the time scale at 0.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "first.Update"), 92)
        << "the old scene keeps running";

    journal().clear();
    op->allowSceneActivation = true;
    engine_.frame(kDt);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(sceneName(), "Second");
    EXPECT_THAT(journal(), ElementsAre("first.Update", "second.Update", "first.OnDisable", "second.OnDisable",
                                       "first.OnDestroy", "second.OnDestroy",
                                       "early.Awake peer=late+Receiver visits=1", "early.OnEnable"));
    // The load event carries the frame of the request and the start event that of the activation,
    // here 2 + 90 + 1 = 93 frames later.
    EXPECT_THAT(
        sceneEvents(engine_.trace()),
        ElementsAre("First load immediate f0", "First start immediate f0",
                    "Second load background" + f(requestFrame), "Second start background" + f(frameCount())));
}

// With allowSceneActivation left at its default, loading and activation share the second frame, so
// a caller sees 0.45 and then 1.0, without 0.9 in between.
TEST_F(SceneChange, BackgroundLoadActivatesTwoFramesAfterTheRequestWhenAllowed) {
    std::shared_ptr<AsyncSceneLoad> op = engine_.scenes().loadSceneAsync("Second");
    const int64_t requestFrame = frameCount();
    engine_.frame(kDt);
    EXPECT_EQ(op->progress(), 0.45f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(sceneName(), "First");
    engine_.frame(kDt);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(sceneName(), "Second");
    EXPECT_EQ(frameCount(), requestFrame + 2);
    EXPECT_THAT(sceneEvents(engine_.trace()),
                ElementsAre("First load immediate f0", "First start immediate f0",
                            "Second load background" + f(requestFrame),
                            "Second start background" + f(requestFrame + 2)));
}

// A bad file of a background load is read, built and reported two frames after the request, when
// its progress would reach 0.9, before anything depends on it; the running scene stays.
TEST_F(SceneChange, BadBackgroundLoadFailsTheFrameThatResolvesIt) {
    for (auto [name, fragment] : {std::pair{"Broken", "@ghost"}, std::pair{"NotJson", "JSON"}}) {
        SCOPED_TRACE(name);
        std::shared_ptr<AsyncSceneLoad> op = engine_.scenes().loadSceneAsync(name);
        // Outside the try block, so an error raised one frame too early fails the test.
        engine_.frame(kDt);
        try {
            engine_.frame(kDt);
            ADD_FAILURE() << "no error";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string(name) + ".json"));
            EXPECT_THAT(e.what(), HasSubstr(fragment));
        }
        EXPECT_EQ(sceneName(), "First");
        journal().clear();
        // These frames run without an exception: the error is thrown once and the failed load is
        // not tried again. The handle stays not done, so isDone() alone can't tell a failed load
        // from one still on its way.
        for (int i = 0; i < 3; ++i) engine_.frame(kDt);
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(sceneName(), "First");
        EXPECT_EQ(std::count(journal().begin(), journal().end(), "first.Update"), 3);
    }
    EXPECT_THAT(engine_.trace().memory(), Not(HasSubstr(R"("phase":"start","mode":"background")")));
}

TEST_F(SceneChange, BadImmediateLoadFailsItsFrameAndKeepsTheRunningScene) {
    // The request itself is accepted, because the file's contents are not looked at until the
    // frame carries it out.
    engine_.scenes().loadScene("Broken");
    EXPECT_THROW(engine_.frame(kDt), SceneError);
    EXPECT_EQ(sceneName(), "First");
    // The new scene has to be built before the old one is taken down, or the failure would leave
    // first already disabled.
    EXPECT_THAT(journal(), Not(::testing::Contains("first.OnDisable")));
    journal().clear();
    engine_.frame(kDt);
    EXPECT_THAT(journal(), ElementsAre("first.Update", "second.Update"));
}

// The 8 names are tried with 3 ways of loading, 24 cases. The name is checked in the call itself,
// even where the loading waits for a frame. Because the files behind ../Outside and levels/Nested
// exist, their refusal comes from the name and not from a missing file.
TEST_F(SceneChange, UnknownAndUnsafeSceneNamesAreRefused) {
    // Outside.json (beside scenes/) and scenes/levels/Nested.json exist and are valid scenes.
    using Load = std::function<void(SceneManager&, const std::string&)>;
    const std::pair<const char*, Load> loads[] = {
        {"loadNow", [](SceneManager& m, const std::string& n) { m.loadNow(n); }},
        {"loadScene", [](SceneManager& m, const std::string& n) { m.loadScene(n); }},
        {"loadSceneAsync", [](SceneManager& m, const std::string& n) { m.loadSceneAsync(n); }},
    };
    for (const char* name :
         {"Nope", "", ".", "..", "../Outside", "levels/Nested", "levels\\Nested", "/First"}) {
        for (const auto& [how, load] : loads) {
            SCOPED_TRACE(std::string(how) + " " + name);
            try {
                load(engine_.scenes(), name);
                ADD_FAILURE() << "accepted";
            } catch (const SceneError& e) {
                // The quotes matter for a name such as ".": a bare dot could match other text in
                // the message, such as a file extension.
                EXPECT_THAT(e.what(), HasSubstr("\"" + std::string(name) + "\""));
            }
        }
    }
    // Gives a request that was refused but still queued the frames it would need to show up as a
    // scene change or an extra event.
    for (int i = 0; i < 3; ++i) engine_.frame(kDt);
    EXPECT_EQ(sceneName(), "First");
    EXPECT_THAT(sceneEvents(engine_.trace()),
                ElementsAre("First load immediate f0", "First start immediate f0"));
}

}  // namespace
}  // namespace qb
