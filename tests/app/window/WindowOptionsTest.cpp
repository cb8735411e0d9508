/*
 * Checks how the command line is read when the caller also wants the window's options. Each test
 * hands a line of text to parse(), which turns it into an argument list and calls
 * parseCommandLine. The answer is one of three things: the shared options, a request for help, or
 * a message saying what is wrong. The window's own settings come back separately, through the
 * WindowOptions pointer, so a test looks at both places.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/headless/CommandLine.h"

namespace qb::test {
namespace {

using Parsed = std::variant<HeadlessOptions, CommandLineHelp, std::string>;

// Splits on white space only, so quotes mean nothing and no argument can hold a space. A program
// name and a data folder are put in front of every line.
Parsed parse(const std::string& line, WindowOptions* window) {
    std::vector<std::string> words{"quillborn", "--data-dir", "/d"};
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    // The pointers are gathered only once the word list is complete: a later push_back could move
    // the strings and leave earlier pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data(), window);
}

TEST(WindowOptions, AFrameTimeGivenFixesTheWindowsFrames) {
    WindowOptions fixed, real;
    Parsed r = parse("--dt 0.02 --seed 7 --record /tmp/r.jsonl", &fixed);
    // The message is read out of the variant only when the check fails, since gtest evaluates the
    // streamed part only then; on success std::get for a string would throw.
    ASSERT_TRUE(std::holds_alternative<HeadlessOptions>(r)) << std::get<std::string>(r);
    EXPECT_TRUE(fixed.fixedFrameTime);
    EXPECT_FLOAT_EQ(std::get<HeadlessOptions>(r).dt, 0.02f);
    EXPECT_EQ(std::get<HeadlessOptions>(r).seed, 7u);
    // A recording by itself does not fix the frame time; only --dt does.
    r = parse("--record /tmp/r.jsonl", &real);
    ASSERT_TRUE(std::holds_alternative<HeadlessOptions>(r)) << std::get<std::string>(r);
    EXPECT_FALSE(real.fixedFrameTime) << "real time unless asked";
    EXPECT_TRUE(std::holds_alternative<std::string>(parse("--dt 0", &real)));
}

TEST(WindowOptions, ReadAlongsideTheSharedOnes) {
    WindowOptions w;
    Parsed r =
        parse("--scene Gameplay --record /tmp/r.jsonl --screenshot /tmp/s.png --screenshot-at 2.5 --fps", &w);
    ASSERT_TRUE(std::holds_alternative<HeadlessOptions>(r)) << std::get<std::string>(r);
    // The shared options and the window's come from the same line, which mixes both kinds.
    EXPECT_FALSE(std::get<HeadlessOptions>(r).headless);
    EXPECT_EQ(std::get<HeadlessOptions>(r).scene, "Gameplay");
    EXPECT_EQ(w.recordPath, "/tmp/r.jsonl");
    EXPECT_EQ(w.screenshotPath, "/tmp/s.png");
    EXPECT_DOUBLE_EQ(w.screenshotAt, 2.5);
    EXPECT_TRUE(w.showFps);

    WindowOptions defaults;
    // Goes into a fresh struct, so what is read below are the defaults and not values left from
    // the line above.
    r = parse("--screenshot /tmp/s.png", &defaults);
    ASSERT_TRUE(std::holds_alternative<HeadlessOptions>(r)) << std::get<std::string>(r);
    EXPECT_DOUBLE_EQ(defaults.screenshotAt, 0) << "at once unless told otherwise";
    EXPECT_TRUE(defaults.recordPath.empty());
    EXPECT_FALSE(defaults.showFps);
    EXPECT_EQ(defaults.width, 1280);
    EXPECT_EQ(defaults.height, 720);
    EXPECT_EQ(defaults.benchFrames, 0);

    // A portrait size, so width and height read in the wrong order would show.
    r = parse("--window-size 720x1280 --bench-frames 300 --bench-at 12.5", &w);
    ASSERT_TRUE(std::holds_alternative<HeadlessOptions>(r)) << std::get<std::string>(r);
    EXPECT_EQ(w.width, 720);
    EXPECT_EQ(w.height, 1280);
    EXPECT_EQ(w.benchFrames, 300);
    EXPECT_DOUBLE_EQ(w.benchAt, 12.5);
}

// Each line must give a message instead of options. The bounds are tried from outside: 0 frames,
// -1 seconds, and inf, which is a number to the usual parsers but no moment that ever comes. A
// size with a third part or a leading minus is refused as a whole, not read as far as it makes
// sense.
TEST(WindowOptions, Refusals) {
    struct Case {
        const char* line;
        const char* problem;  // a part of the message
    } cases[] = {
        {"--headless --record /tmp/r.jsonl", "need the window; drop --headless"},
        {"--headless --screenshot /tmp/s.png", "need the window; drop --headless"},
        {"--headless --fps", "need the window; drop --headless"},
        {"--screenshot-at 3", "--screenshot-at needs --screenshot FILE"},
        {"--screenshot /tmp/s.png --screenshot-at -1", "--screenshot-at must be zero or a positive number"},
        {"--screenshot /tmp/s.png --screenshot-at inf", "--screenshot-at must be zero or a positive number"},
        {"--screenshot /tmp/s.png --screenshot-at soon", "--screenshot-at"},
        {"--record", "--record"},
        {"--headless --window-size 800x600", "need the window; drop --headless"},
        {"--headless --bench-frames 10", "need the window; drop --headless"},
        {"--window-size 800", "--window-size must be WIDTHxHEIGHT"},
        {"--window-size 800x", "--window-size must be WIDTHxHEIGHT"},
        {"--window-size 0x600", "--window-size must be WIDTHxHEIGHT"},
        {"--window-size 800x600x2", "--window-size must be WIDTHxHEIGHT"},
        {"--window-size -800x600", "--window-size must be WIDTHxHEIGHT"},
        {"--bench-frames 0", "--bench-frames must be 1 or more"},
        {"--bench-at 2", "--bench-at needs --bench-frames N"},
        {"--bench-frames 10 --bench-at -1", "--bench-at must be zero or a positive number"},
    };
    for (const Case& c : cases) {
        WindowOptions w;
        Parsed r = parse(c.line, &w);
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.line;
        EXPECT_NE(std::get<std::string>(r).find(c.problem), std::string::npos)
            << c.line << ": " << std::get<std::string>(r);
    }
}

// With a null pointer the line is still accepted, so the parser must not write through it without
// looking.
TEST(WindowOptions, HeadlessCallersNeedNotAskForThem) {
    Parsed r = parse("--record /tmp/r.jsonl", nullptr);
    EXPECT_TRUE(std::holds_alternative<HeadlessOptions>(r));
}

}  // namespace
}  // namespace qb::test
