/*
 * Reads the command line, then runs the game headless or in a window. The exit code is 0 after
 * help, 2 for a bad command line, 1 when no display opens, and otherwise whatever the chosen front
 * returns.
 */
#include <iostream>
#include <variant>

#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessRunner.h"
#include "app/window/WindowFront.h"

int main(int argc, char** argv) {
    qb::WindowOptions window;
    auto parsed = qb::parseCommandLine(argc, argv, &window);
    if (auto* help = std::get_if<qb::CommandLineHelp>(&parsed)) {
        std::cout << help->text;
        return 0;
    }
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        std::cerr << "quillborn: " << *problem << " (see --help)\n";
        return 2;
    }
    // Help and problem have both returned by now, so std::get finds the options.
    auto& options = std::get<qb::HeadlessOptions>(parsed);
    if (options.headless) return qb::runHeadless(options, std::cout, std::cerr);
    qb::WindowFront front(options, window);
    if (auto noDisplay = front.open()) {
        std::cerr << "quillborn: no display (" << *noDisplay
                  << "): the window needs one; pass --headless to run without it\n";
        return 1;
    }
    return front.run(std::cout, std::cerr);
}
