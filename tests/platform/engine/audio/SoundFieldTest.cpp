// Sound clips authored in scene files: "sound:name" fields.
#include <gtest/gtest.h>

#include <string>

#include "AudioFixture.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/SoundBank.h"

namespace qb {
namespace {

const char* kBeep = R"({"sampleRate": 8000, "length": 0.25, "layers": [{"wave": "sine", "freq": 440}]})";

class SoundFieldTest : public test::AudioFixture {
protected:
    // The clip is written in the constructor, so "sound:beep" already has a file behind it before
    // a test body loads its scene.
    SoundFieldTest() { writeAsset("sounds/beep.json", kBeep); }

    // A scene whose object Rig/Speaker carries one AudioSource with these fields.
    void writeScene(const std::string& sourceFields) {
        // sourceFields is spliced in directly after the type string, so it must be empty or begin
        // with a comma. The path is fixed, so a test has to load Test again before new fields take
        // effect.
        writeAsset("scenes/Test.json", R"({"objects": [{"name": "Rig", "children": [
            {"name": "Speaker", "components": [{"type": "AudioSource")" +
                                           sourceFields + "}]}]}]}");
    }
    // Looks the object up afresh in the current scene, so call it again after each load instead of
    // keeping the pointer. It needs a loaded scene that contains Rig/Speaker.
    AudioSource* speaker() { return engine().scene()->find("Rig/Speaker")->getComponent<AudioSource>(); }
};

TEST_F(SoundFieldTest, ClipFieldsResolveToTheBanksClip) {
    writeScene(R"(, "clip": "sound:beep", "loop": true, "volume": 0.5, "pitch": 1.5, "mute": true)");
    engine().scenes().loadNow("Test");
    AudioSource* s = speaker();
    ASSERT_NE(s, nullptr);
    // Compares addresses, not contents: the source has to point at the bank's own clip, not at a
    // copy.
    EXPECT_EQ(s->clip(), &engine().sounds().clip("beep"));
    EXPECT_TRUE(s->loop());
    EXPECT_TRUE(s->mute());
    EXPECT_FLOAT_EQ(s->volume(), 0.5f);
    EXPECT_FLOAT_EQ(s->pitch(), 1.5f);
    // Play on awake, by default.
    EXPECT_TRUE(s->isPlaying());
    auto sounds = traced("sound");
    // Exactly one record, and an ASSERT, because the lines below index sounds[0].
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["obj"], "Speaker");
    EXPECT_EQ(sounds[0]["action"], "play");
    EXPECT_EQ(sounds[0]["clip"], "beep");
}

TEST_F(SoundFieldTest, SourcesThatDoNotPlayOnAwake) {
    struct Case {
        const char* fields;
        bool hasClip;
    };
    const Case cases[] = {
        {"", false}, {R"(, "clip": null)", false}, {R"(, "clip": "sound:beep", "playOnAwake": false)", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        writeScene(c.fields);
        engine().scenes().loadNow("Test");
        EXPECT_EQ(speaker()->clip() != nullptr, c.hasClip);
        EXPECT_FALSE(speaker()->isPlaying());
        EXPECT_TRUE(traced("sound").empty());
    }
}

TEST_F(SoundFieldTest, BadClipFailsTheLoadNamingFileObjectAndField) {
    // Only the wave is meant to be refused here, so the error must point at layers[0].wave.
    writeAsset("sounds/broken.json", R"({"length": 1, "layers": [{"wave": "hum", "freq": 50}]})");
    // A valid clip one level above sounds. If "../secret" were simply joined to the path it would
    // load, so that case passes only when the name itself is refused.
    writeAsset("secret.json", kBeep);
    struct Case {
        std::string value;
        std::string says;
    };
    const std::string soundsDir = (assetsDir() / "sounds").string();
    // Each value is raw JSON: strings bring their own escaped quotes, and the bare 3 is a number.
    const Case cases[] = {
        {"\"sound:nope\"", "sound \"nope\": " + soundsDir + "/nope.json: no such sound clip"},
        {"\"beep\"", "expected \"sound:name\""},
        {"3", "expected \"sound:name\""},
        {"\"sound:../secret\"", "is not a clip name"},
        {"\"sound:broken\"", soundsDir + "/broken.json: field \"layers[0].wave\""},
    };
    const std::string sceneFile = (assetsDir() / "scenes" / "Test.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        writeScene(", \"clip\": " + c.value);
        try {
            engine().scenes().loadNow("Test");
            // Reached only if loadNow returned without throwing. It records the failure and lets
            // the remaining cases run.
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            const std::string what = e.what();
            // rfind from position 0 can match only at the start, so this checks that the message
            // begins with the file, object and field.
            EXPECT_EQ(what.rfind(sceneFile + ": object \"Rig/Speaker\", field \"AudioSource.clip\": ", 0), 0u)
                << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace qb
