/*
 * Checks parseCommandLine through the variant it returns: parsed options, a help text or an error
 * message. Most tests go through parse(), which splits one string into words; the test for empty
 * arguments builds its argv by hand, because splitting cannot produce an empty word. EnvVar pins
 * the environment for the cases where the data folder is derived from it. Error cases hold the
 * expected wording, so a changed message has to be changed here too.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/engine/TempDir.h"
#include "app/headless/CommandLine.h"

namespace qb::test {
namespace {

// Sets or unsets an environment variable for one test and puts it back after.
class EnvVar {
public:
    // A null value unsets the variable, which differs from setting it to an empty string.
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string because the setenv or unsetenv below may invalidate the pointer
        // getenv returned.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left behind empty.
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

// Splits at whitespace and puts a program name first: "--dt 0.02" becomes the three words
// quillborn, --dt and 0.02. There is no quoting, so an argument that is empty or holds a space
// cannot be passed this way.
std::variant<HeadlessOptions, CommandLineHelp, std::string> parse(const std::string& line) {
    std::vector<std::string> words{"quillborn"};
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    // Filled only once words is complete: a later push_back could move the strings and leave these
    // pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, ReadsEveryOption) {
    TempDir dir;
    // The script has to exist, because an unreadable --script is an error of its own.
    dir.write("s.jsonl", "");
    const std::string script = (dir.path() / "s.jsonl").string();
    auto r = parse("--headless --data-dir /d --assets /a --scene MainMenu --dt 0.02 --seconds 7.5 --script " +
                   script + " --trace /t.jsonl --ads no-fill --seed 42 --autoplay");
    // The streamed message is evaluated only when the assertion fails, so std::get does not throw
    // on a good parse.
    ASSERT_TRUE(std::holds_alternative<HeadlessOptions>(r)) << std::get<std::string>(r);
    const auto& o = std::get<HeadlessOptions>(r);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.scene, "MainMenu");
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.seconds, 7.5);
    EXPECT_EQ(o.scriptPath, script);
    EXPECT_EQ(o.tracePath, "/t.jsonl");
    EXPECT_EQ(o.ads, "no-fill");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.autoplay);
}

TEST(CommandLineTest, DefaultsLeaveOptionalThingsUnset) {
    auto r = parse("--headless --data-dir /d");
    ASSERT_TRUE(std::holds_alternative<HeadlessOptions>(r));
    const auto& o = std::get<HeadlessOptions>(r);
    EXPECT_EQ(o.assetsDir, QB_DEFAULT_ASSETS);
    EXPECT_EQ(o.scene, "Splash");
    EXPECT_FLOAT_EQ(o.dt, 1.0f / 60.0f);
    // seconds is an optional, so this asks for no value at all; a stored 0 would fail.
    EXPECT_FALSE(o.seconds);
    EXPECT_FALSE(o.seed);
    EXPECT_TRUE(o.scriptPath.empty());
    EXPECT_TRUE(o.tracePath.empty());
    EXPECT_EQ(o.ads, "fill");
    EXPECT_FALSE(o.autoplay);
}

// Leaving out --headless is a successful parse with the flag off, not an error.
TEST(CommandLineTest, WithoutHeadlessTheWindowWasMeant) {
    auto r = parse("--data-dir /d");
    ASSERT_TRUE(std::holds_alternative<HeadlessOptions>(r));
    EXPECT_FALSE(std::get<HeadlessOptions>(r).headless);
}

TEST(CommandLineTest, HelpIsNotAnError) {
    auto r = parse("--help");
    ASSERT_TRUE(std::holds_alternative<CommandLineHelp>(r));
    EXPECT_NE(std::get<CommandLineHelp>(r).text.find("--data-dir DIR"), std::string::npos);
}

// With no --data-dir the environment decides: an absolute XDG_DATA_HOME wins, then .local/share
// under HOME, each with quillborn appended. With neither, parsing fails and the message names the
// option to pass.
TEST(CommandLineTest, DataFolderFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* dataDir;  // null: an error
    };
    const Case cases[] = {
        {"/xdg", "/home/wolf", "/xdg/quillborn"},
        {"", "/home/wolf", "/home/wolf/.local/share/quillborn"},
        {nullptr, "/home/wolf", "/home/wolf/.local/share/quillborn"},
        // Relative XDG paths are invalid and ignored.
        {"rel/xdg", "/home/wolf", "/home/wolf/.local/share/quillborn"},
        {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        // Both are restored at the end of each pass of the loop, so no case sees the values of the
        // one before.
        EnvVar xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        auto r = parse("--headless");
        if (c.dataDir) {
            ASSERT_TRUE(std::holds_alternative<HeadlessOptions>(r)) << std::get<std::string>(r);
            EXPECT_EQ(std::get<HeadlessOptions>(r).dataDir, c.dataDir);
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(r));
            EXPECT_NE(std::get<std::string>(r).find("pass --data-dir"), std::string::npos);
        }
    }
}

// An empty folder ('' from an unset shell variable) is a mistake to report, not a wish for the default.
TEST(CommandLineTest, EmptyFolderOptionsAreErrors) {
    // The words are listed one by one, since parse() would drop the empty one.
    struct Case {
        std::vector<const char*> argv;
        const char* problem;
    };
    const Case cases[] = {
        {{"quillborn", "--headless", "--data-dir", ""}, "--data-dir needs a folder"},
        {{"quillborn", "--headless", "--data-dir", "/d", "--assets", ""}, "--assets needs a folder"},
        {{"quillborn", "--assets", "", "--data-dir", "/d"}, "--assets needs a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.argv.size() << " words, " << c.problem);
        auto r = parseCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
        ASSERT_TRUE(std::holds_alternative<std::string>(r));
        // Compared whole, while the table of bad arguments below looks only for a part of the
        // message.
        EXPECT_EQ(std::get<std::string>(r), c.problem);
    }
}

TEST(CommandLineTest, BadArgumentsSayWhatIsWrong) {
    TempDir dir;
    // The folder serves two script cases: a missing file inside it, and the folder itself, which
    // exists but cannot be read as a script.
    const std::string folder = dir.path().string();
    struct Case {
        std::string args;
        const char* problem;
    };
    // The --seed value 18446744073709551616 is 2 to the power of 64, one more than an unsigned
    // 64-bit number can hold, so it must be refused and not wrap to 0. Giving --dt twice is an
    // error even though both values are valid.
    const Case cases[] = {
        {"--dt 0", "--dt must be a positive number of seconds (got 0)"},
        {"--dt -0.5", "--dt must be a positive number of seconds (got -0.5)"},
        {"--dt nan", "--dt must be a positive number of seconds"},
        // A run of 1e-30 s frames never reaches its --seconds; 1e30 s frames are no frames at all.
        {"--dt 1e-30", "--dt must be between 0.001 and 1 seconds (got 1e-30)"},
        {"--dt 0.0009", "--dt must be between 0.001 and 1 seconds (got 0.0009)"},
        {"--dt 1.5", "--dt must be between 0.001 and 1 seconds (got 1.5)"},
        {"--dt 1e30", "--dt must be between 0.001 and 1 seconds (got 1e+30)"},
        {"--dt fast", "--dt"},
        {"--dt 0.1 --dt 0.2", "--dt"},
        {"--seconds -1", "--seconds must be zero or a positive number of seconds (got -1)"},
        {"--seconds inf", "--seconds must be zero or a positive number of seconds"},
        {"--ads sometimes", "--ads must be fill, no-fill or absent (got \"sometimes\")"},
        {"--seed -1", "--seed must be a whole number, 0 or more (got \"-1\")"},
        {"--seed 1.5", "--seed must be a whole number"},
        {"--seed 18446744073709551616", "--seed must be a whole number"},
        {"--script " + folder + "/none.jsonl", "--script: cannot read"},
        {"--script " + folder, "--script: cannot read"},
        {"--scene", "--scene"},
        {"--frobnicate", "--frobnicate"},
        {"Gameplay", "Gameplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The fixed part is valid by itself, so an error can only come from the words the case
        // adds.
        auto r = parse("--headless --data-dir /d " + c.args);
        ASSERT_TRUE(std::holds_alternative<std::string>(r));
        const std::string& message = std::get<std::string>(r);
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        // The message must be a single line, without even a newline at its end.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace qb::test
