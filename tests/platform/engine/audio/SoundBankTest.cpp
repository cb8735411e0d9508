/*
 * Checks how clips are looked up by name, first over a throwaway folder with files the tests
 * write, then over the game's real sounds. A name is checked, its JSON file read and rendered, and
 * the finished clip kept for later requests; a failure at any of these steps surfaces as a
 * SoundError and leaves nothing behind. Since a clip stays once loaded, the tests depend on
 * whether a file is changed before or after its first successful use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../TempDir.h"
#include "platform/engine/audio/SoundBank.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

// Renders to 0.25 s * 8000 Hz = 2000 frames, the count by which the tests recognise this clip.
const char* kBeep = R"({"sampleRate": 8000, "length": 0.25, "layers": [{"wave": "sine", "freq": 440}]})";

class SoundBankTest : public ::testing::Test {
protected:
    // The bank is already built when this file is written: it looks for a clip's file when the
    // clip is asked for, not at construction.
    SoundBankTest() { dir_.write("sounds/beep.json", kBeep); }
    // Turns the outcome into text: the error's message, or "accepted". A successful call also
    // leaves the clip in the bank, so later edits to its file no longer show.
    std::string clipError(std::string_view name) {
        try {
            bank_.clip(name);
        } catch (const SoundError& e) {
            return e.what();
        }
        return "accepted";
    }

    test::TempDir dir_;
    // Must stay below dir_: members are initialised in declaration order, and this one needs the
    // folder's path.
    SoundBank bank_{dir_.path() / "sounds"};
};

TEST_F(SoundBankTest, RendersOnFirstUseAndKeepsTheClip) {
    const SoundClip& first = bank_.clip("beep");
    EXPECT_EQ(first.name(), "beep");
    EXPECT_EQ(first.frames(), 2000);
    // Later edits of the file do not reach a clip sources may already hold.
    dir_.write("sounds/beep.json", R"({"length": 2.0, "layers": [{"wave": "noise"}]})");
    // Comparing addresses shows that it is the same object and not an equal copy. A fresh render
    // would last 2 s instead of 0.25 s.
    EXPECT_EQ(&bank_.clip("beep"), &first);
    EXPECT_EQ(bank_.clip("beep").frames(), 2000);
}

TEST_F(SoundBankTest, FailuresNameTheFileAndAreNotKept) {
    // One name goes through a missing file, cut-off JSON, a gain out of range and finally a good
    // file, all in the same bank. Had any failure been remembered, the last step could not
    // succeed.
    const std::string file = (dir_.path() / "sounds" / "later.json").string();
    EXPECT_EQ(clipError("later"), file + ": no such sound clip");
    dir_.write("sounds/later.json", "{\"length\": 1, \"layers\": [");
    // Only the start is compared, because the parser's own details follow.
    EXPECT_EQ(clipError("later").rfind(file + ": not valid JSON", 0), 0u);
    dir_.write("sounds/later.json", R"({"length": 1, "layers": [{"wave": "sine", "freq": 440, "gain": 2}]})");
    EXPECT_EQ(clipError("later").rfind(file + ": field \"layers[0].gain\"", 0), 0u);
    dir_.write("sounds/later.json", kBeep);
    EXPECT_EQ(bank_.clip("later").frames(), 2000);
}

// Clip names come from scene files: none may reach a file outside sounds/.
TEST_F(SoundBankTest, RefusesNamesThatAreNotPlainFileNames) {
    // These files really exist, so "../secret", "sub/beep" and ".hidden" have to be refused for
    // their names, not because nothing is found.
    dir_.write("secret.json", kBeep);
    dir_.write("sounds/sub/beep.json", kBeep);
    dir_.write("sounds/.hidden.json", kBeep);
    // Held as std::string so that the name with an embedded NUL keeps its full five characters; as
    // a plain C string it would end at "beep" and pass.
    const std::string cases[] = {"",
                                 "../secret",
                                 "sub/beep",
                                 "/etc/passwd",
                                 "..",
                                 ".hidden",
                                 "beep.json",
                                 "be ep",
                                 "beep\\x",
                                 std::string("beep\0", 5),
                                 "caf\xc3\xa9",
                                 std::string(65, 'a')};
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        // The wording differs from that for a missing file, which shows that the name check did
        // the refusing.
        EXPECT_NE(clipError(name).find("is not a clip name"), std::string::npos);
        EXPECT_FALSE(SoundBank::isPlainName(name));
    }
    for (const char* ok : {"beep", "onlevelFail", "level_2-b", "A9"})
        EXPECT_TRUE(SoundBank::isPlainName(ok)) << ok;
}

// The game's own clips: each loads, sounds, stays within range and fades out to silence, so none
// clicks when it ends or, looping, when it wraps.
TEST(GameClipsTest, EveryClipRendersCleanly) {
    SoundBank bank(fs::path(QB_TEST_DIR) / ".." / "assets" / "sounds");
    struct Case {
        const char* name;
        double minLength, maxLength;
    };
    const Case cases[] = {
        {"onlevelcomplete", 1.0, 4.0},     {"onlevelFail", 1.0, 4.0},
        {"onMilnestone", 0.2, 1.5},        {"blast", 0.3, 1.5},
        {"trainHorn", 0.8, 3.0},           {"gyroDoorSound", 0.5, 2.0},
        {"transformationSound", 0.5, 2.0}, {"bgMusic", 3.0, 10.0},
        {"buttonClick", 0.02, 0.2},        {"claim", 0.2, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundClip& clip = bank.clip(c.name);
        const auto& s = clip.samples();
        EXPECT_GE(clip.length(), c.minLength);
        EXPECT_LE(clip.length(), c.maxLength);
        float peak = 0;
        // Samples at or next to full scale. Fewer than one in 200 may be there: for a clip of
        // 22050 samples the count must stay below 110.
        size_t railed = 0;
        for (float x : s) {
            peak = std::max(peak, std::abs(x));
            if (std::abs(x) >= 0.999f) ++railed;
        }
        EXPECT_GT(peak, 0.2f);
        EXPECT_LT(railed, s.size() / 200) << "clipped";
        // A looping clip jumps from its last sample to its first. With the last at exactly 0, that
        // step stays below 0.05.
        EXPECT_LT(std::abs(s.front()), 0.05f);
        EXPECT_EQ(s.back(), 0.0f);
    }
}

// Falling and rising cues keep their shape: the failure jingle drops, the transformation climbs.
TEST(GameClipsTest, PitchDirection) {
    SoundBank bank(fs::path(QB_TEST_DIR) / ".." / "assets" / "sounds");
    // Here from and to are fractions of the clip's length, not seconds, and the result is a plain
    // count. Counts compare fairly only between windows of equal width, so both pairs below span a
    // quarter of their clip.
    auto crossings = [](const SoundClip& c, double from, double to) {
        const auto& s = c.samples();
        int n = 0;
        for (size_t i = static_cast<size_t>(from * c.length() * c.sampleRate()) + 1;
             i < static_cast<size_t>(to * c.length() * c.sampleRate()); ++i)
            if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
        return n;
    };
    const SoundClip& fail = bank.clip("onlevelFail");
    EXPECT_GT(crossings(fail, 0.0, 0.25), 1.3 * crossings(fail, 0.6, 0.85));
    const SoundClip& rise = bank.clip("transformationSound");
    // The later window must hold over 1.5 times as many crossings as the early one, so a slight
    // rise is not enough.
    EXPECT_LT(1.5 * crossings(rise, 0.05, 0.3), crossings(rise, 0.5, 0.75));
}

}  // namespace
}  // namespace qb
