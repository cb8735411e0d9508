#pragma once
// The quillborn command line:
//   quillborn --headless [--data-dir DIR] [--assets DIR] [--scene NAME] [--dt S] [--seconds S]
//             [--script FILE] [--trace FILE] [--ads fill|no-fill|absent] [--seed N] [--autoplay]
//   quillborn [the same but --headless and --autoplay] [--record FILE] [--fps]
//             [--screenshot FILE [--screenshot-at S]] [--window-size WxH]
//             [--bench-frames N [--bench-at S]]
//   quillborn --describe   (every component type, its fields and operations, as Markdown)
#include <filesystem>
#include <string>
#include <variant>

#include "app/headless/HeadlessOptions.h"

namespace qb {

// --help or --describe was asked for: the text to print, and exit 0.
struct CommandLineHelp {
    std::string text;
};

// The window front's own options; it takes the others from HeadlessOptions as the headless run does.
struct WindowOptions {
    std::filesystem::path recordPath;      // empty: no recording
    std::filesystem::path screenshotPath;  // empty: no screenshot
    double screenshotAt = 0;               // unscaled seconds
    bool showFps = false;
    int width = 1280, height = 720;  // window points
    int benchFrames = 0;             // 0: no frame benchmark
    double benchAt = 0;              // unscaled seconds
    // --dt was given: every frame advances by it, as a headless run's, whatever the time it took.
    bool fixedFrameTime = false;
};

// The options, the help text, or one line saying what is wrong (without the program name). The
// window front's options go to `window` when given.
std::variant<HeadlessOptions, CommandLineHelp, std::string> parseCommandLine(int argc,
                                                                             const char* const* argv,
                                                                             WindowOptions* window = nullptr);

// $XDG_DATA_HOME/quillborn, else $HOME/.local/share/quillborn; empty when neither is set.
std::filesystem::path defaultDataDir();

}  // namespace qb
