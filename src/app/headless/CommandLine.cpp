/*
 * Parses the command line in two stages: CLI11 converts the words into locals and option structs,
 * then hand-written checks settle what depends on whether an option was given or on several
 * options together. The first problem found ends the parse with its message. Values shared with a
 * headless run are judged by checkOptions, the window's own ones here.
 */
#include "app/headless/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/AllTypes.h"
#include "platform/engine/ComponentDocs.h"
#include "platform/engine/Registry.h"

namespace qb {

// XDG_DATA_HOME wins when it is absolute; otherwise HOME is used if it is not empty, so
// HOME=/home/u gives /home/u/.local/share/quillborn. The empty result is not an error here:
// parseCommandLine turns it into a message.
std::filesystem::path defaultDataDir() {
    // Relative XDG paths are invalid by the base directory rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "quillborn";
    if (const char* home = std::getenv("HOME"); home && home[0])
        return std::filesystem::path(home) / ".local" / "share" / "quillborn";
    return {};
}

// Keeps the CLI::Option pointers because count() tells a given option from one left at its
// default, which the value alone cannot. Window options are collected in a local copy, so the
// caller's struct is untouched when help or an error is returned.
std::variant<HeadlessOptions, CommandLineHelp, std::string> parseCommandLine(int argc,
                                                                             const char* const* argv,
                                                                             WindowOptions* window) {
    HeadlessOptions o;
    WindowOptions w;
    // The struct starts out headless for code that fills it in directly; here only the flag may
    // turn it on.
    o.headless = false;
    std::string dataDir, assetsDir, script, seed;
    double seconds = 0;

    CLI::App app{"Quillborn: a wolf that turns into a helicopter, ten timed levels in a small city.",
                 "quillborn"};
    app.add_flag("--headless", o.headless, "Run without a window: fixed frame time, script, trace");
    CLI::Option* dataDirOpt =
        app.add_option("--data-dir", dataDir,
                       "Folder of stored settings and analytics (default $XDG_DATA_HOME/quillborn, else "
                       "~/.local/share/quillborn)")
            ->type_name("DIR");
    CLI::Option* assetsOpt =
        app.add_option("--assets", assetsDir,
                       "Folder holding scenes/, templates/ and sounds/ (default: built-in)")
            ->type_name("DIR");
    app.add_option("--scene", o.scene, "Scene to start at (default Splash)")->type_name("NAME");
    CLI::Option* dtOpt =
        app.add_option("--dt", o.dt,
                       "Unscaled seconds per frame (default 1/60; in the window: real time unless given)")
            ->type_name("S");
    // Read into a plain double, then copied after parsing only if given, so that zero seconds
    // stays distinct from no limit.
    CLI::Option* secondsOpt =
        app.add_option("--seconds", seconds, "Stop after this much unscaled time")->type_name("S");
    app.add_option("--script", script, "JSON Lines script of timed commands")->type_name("FILE");
    app.add_option("--trace", o.tracePath, "Write the JSON Lines trace of the run to this file")
        ->type_name("FILE");
    app.add_option("--ads", o.ads, "Advertising stand-in: fill (default), no-fill or absent")
        ->type_name("fill|no-fill|absent");
    // Read as text: CLI11 wraps "-1" round to a huge unsigned seed instead of refusing it.
    CLI::Option* seedOpt =
        app.add_option("--seed", seed, "Seed of the game's random numbers")->type_name("N");
    app.add_flag("--autoplay", o.autoplay, "Let the built-in player bot play the current level");
    CLI::Option* recordOpt =
        app.add_option("--record", w.recordPath, "Window: write what the player does as a headless script")
            ->type_name("FILE");
    CLI::Option* shotOpt =
        app.add_option("--screenshot", w.screenshotPath, "Window: save a PNG of the window, then quit")
            ->type_name("FILE");
    CLI::Option* shotAtOpt =
        app.add_option("--screenshot-at", w.screenshotAt,
                       "Window: unscaled seconds into the run to take the screenshot (default 0)")
            ->type_name("S");
    CLI::Option* fpsOpt = app.add_flag("--fps", w.showFps, "Window: print the frame rate once a second");
    std::string windowSize;
    CLI::Option* sizeOpt =
        app.add_option("--window-size", windowSize, "Window: its size in points (default 1280x720)")
            ->type_name("WxH");
    CLI::Option* benchOpt =
        app.add_option("--bench-frames", w.benchFrames,
                       "Window: time N frames' work, print the median and 99th percentile, then quit")
            ->type_name("N");
    CLI::Option* benchAtOpt =
        app.add_option("--bench-at", w.benchAt, "Window: unscaled seconds into the run to start timing")
            ->type_name("S");
    bool describe = false;
    app.add_flag("--describe", describe, "Print every component type, its fields and operations (Markdown)");

    try {
        // The help exception derives from ParseError, so its handler must come first or --help
        // would be returned as an error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return CommandLineHelp{app.help()};
    } catch (const CLI::ParseError& e) {
        return std::string(e.what());
    }
    // Comes before the folder checks, so --describe works without HOME. The registry must be
    // filled before the Markdown is made from it.
    if (describe) {
        registerAllTypes();
        return CommandLineHelp{ComponentDocs::markdown(registry())};
    }

    if (secondsOpt->count()) o.seconds = seconds;
    if (seedOpt->count()) {
        uint64_t n = 0;
        // from_chars stops at the first character it cannot use, so \"12x\" leaves end short of
        // the text's end and is refused. A minus sign, a leading space or a number beyond 64 bits
        // is refused as well.
        auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), n);
        if (ec != std::errc() || end != seed.data() + seed.size() || seed.empty())
            return "--seed must be a whole number, 0 or more (got \"" + seed + "\")";
        o.seed = n;
    }
    // Given empty ('' from an unset shell variable), a folder option is an error, not the default.
    if (assetsOpt->count()) o.assetsDir = assetsDir;
    o.dataDir = dataDirOpt->count() ? std::filesystem::path(dataDir) : defaultDataDir();
    // HOME is blamed only when the option was left out; an empty --data-dir falls through to
    // checkOptions, which names the option instead.
    if (!dataDirOpt->count() && o.dataDir.empty())
        return std::string("no data folder: HOME is not set; pass --data-dir DIR");
    if (!script.empty()) {
        std::error_code ec;
        // The regular file test comes first because opening a directory for reading can succeed on
        // Linux; the short-lived stream then proves the file can be opened.
        if (!std::filesystem::is_regular_file(script, ec) || !std::ifstream(script))
            return "--script: cannot read " + script;
        o.scriptPath = script;
    }
    if (auto problem = checkOptions(o)) return *problem;
    // Counts decide, not values, so even --screenshot-at 0 is refused together with --headless.
    if (o.headless && (recordOpt->count() || shotOpt->count() || shotAtOpt->count() || fpsOpt->count() ||
                       sizeOpt->count() || benchOpt->count() || benchAtOpt->count()))
        return std::string(
            "--record, --screenshot, --fps, --window-size and --bench-frames need the window; drop "
            "--headless");
    if (sizeOpt->count()) {
        const size_t x = windowSize.find('x');
        // Accepts the characters from `from` up to `to` only if all of them form one number in
        // range. An empty piece fails in from_chars, and \"-5\" parses but fails the test for more
        // than zero.
        auto whole = [&](size_t from, size_t to, int& out) {
            auto [end, ec] = std::from_chars(windowSize.data() + from, windowSize.data() + to, out);
            return ec == std::errc() && end == windowSize.data() + to && out > 0 && out <= 16384;
        };
        // \"1280x720\" splits at index 4 into 1280 and 720; \"1280x720x2\" fails because the
        // second piece stops at its own x. The npos test must come first, since the other two use
        // x as a position.
        if (x == std::string::npos || !whole(0, x, w.width) || !whole(x + 1, windowSize.size(), w.height))
            return "--window-size must be WIDTHxHEIGHT in points, each 1 to 16384 (got \"" + windowSize +
                   "\")";
    }
    // Zero is the default that means no benchmark, so it is an error only when given.
    if (benchOpt->count() && w.benchFrames <= 0)
        return "--bench-frames must be 1 or more (got " + std::to_string(w.benchFrames) + ")";
    if (benchAtOpt->count() && !benchOpt->count()) return std::string("--bench-at needs --bench-frames N");
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too; isfinite catches infinity.
    if (!(w.benchAt >= 0) || !std::isfinite(w.benchAt))
        return std::string("--bench-at must be zero or a positive number of seconds");
    if (shotAtOpt->count() && !shotOpt->count())
        return std::string("--screenshot-at needs --screenshot FILE");
    if (!(w.screenshotAt >= 0) || !std::isfinite(w.screenshotAt)) {
        std::ostringstream got;
        got << w.screenshotAt;
        return "--screenshot-at must be zero or a positive number of seconds (got " + got.str() + ")";
    }
    // Giving --dt 1/60's own value still fixes the frame time, which comparing o.dt with its
    // default would miss.
    w.fixedFrameTime = dtOpt->count() > 0;
    // Reached only when every check has passed. Without a window struct the window options are
    // still checked, then dropped.
    if (window) *window = w;
    return o;
}

}  // namespace qb
