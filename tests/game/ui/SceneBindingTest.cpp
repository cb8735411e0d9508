// A scene whose control names an operation that is not there, or passes it the wrong arguments, must
// refuse to load and say where, rather than start with a button that does nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "../../platform/engine/TempDir.h"
#include "app/AllTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"

namespace qb {
namespace {

using ::testing::HasSubstr;

// The scene to load, by file name without its extension, and the part of the error text that tells
// its mistake from the others.
struct BadBinding {
    const char* scene;
    const char* problem;
};

// Assets come from the scenes kept with the tests, while anything the engine writes goes to a
// temporary folder.
class SceneBinding : public ::testing::Test {
protected:
    SceneBinding() {
        registerAllTypes();
        EngineOptions o;
        o.assetsDir = QB_TEST_DIR "/data/ui-bindings-bad";
        o.dataDir = dir_.path();
        o.traceToMemory = true;
        o.quietLog = true;
        engine_ = std::make_unique<Engine>(o);
    }
    test::TempDir dir_;
    std::unique_ptr<Engine> engine_;
};

// The control case: it shows that this setup can load a scene, so the refusals below come from the
// bindings.
TEST_F(SceneBinding, AWellFormedBindingLoads) {
    ASSERT_NO_THROW(engine_->scenes().loadNow("Valid"));
    EXPECT_EQ(engine_->scene()->name(), "Valid");
}

TEST_F(SceneBinding, AMissingOperationOrWrongArgumentsFailTheLoadNamingFileObjectAndOperation) {
    const BadBinding cases[] = {
        {"MissingOp", "operation \"OnPause\" does not exist on UiManager"},
        {"WrongArgType", "argument 1 of \"ChangeUiState(integer)\" has the wrong type: \"wolfControls\""},
        {"FloatForInt", "argument 1 of \"ObjectiveManager(integer)\" has the wrong type: 2.5"},
        {"WrongArgCount", "\"ScreenFadeOut(number)\" takes 1 argument, given 0"},
    };
    // One engine takes all the bad scenes in turn, so a refused load must also leave it able to
    // try the next. In FloatForInt, 2.5 has to be rejected, not cut down to 2.
    for (const BadBinding& c : cases) {
        SCOPED_TRACE(c.scene);
        try {
            engine_->scenes().loadNow(c.scene);
            // Records the failure without leaving the loop, so the remaining scenes are still
            // tried.
            ADD_FAILURE() << "the scene loaded";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string(c.scene) + ".json"));
            EXPECT_THAT(e.what(), HasSubstr("object \"Canvas/menu/okButton\""));
            EXPECT_THAT(e.what(), HasSubstr("field \"Button.onClick[0]\""));
            EXPECT_THAT(e.what(), HasSubstr(c.problem));
        }
        // A refused scene must not stay behind half built.
        EXPECT_EQ(engine_->scene(), nullptr);
    }
}

}  // namespace
}  // namespace qb
