#pragma once
// The quillborn command line:
//   quillborn --headless [--data-dir DIR] [--assets DIR] [--scene NAME] [--dt S] [--seconds S]
//             [--script FILE] [--trace FILE] [--ads fill|no-fill|absent] [--seed N] [--autoplay]
#include <filesystem>
#include <string>
#include <variant>

#include "app/headless/HeadlessOptions.h"

namespace qb {

// --help was asked for: the text to print, and exit 0.
struct CommandLineHelp {
    std::string text;
};

// The options, the help text, or one line saying what is wrong (without the program name).
std::variant<HeadlessOptions, CommandLineHelp, std::string> parseCommandLine(int argc,
                                                                             const char* const* argv);

// $XDG_DATA_HOME/quillborn, else $HOME/.local/share/quillborn; empty when neither is set.
std::filesystem::path defaultDataDir();

}  // namespace qb
