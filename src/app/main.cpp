#include <iostream>
#include <variant>

#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessRunner.h"

int main(int argc, char** argv) {
    auto parsed = qb::parseCommandLine(argc, argv);
    if (auto* help = std::get_if<qb::CommandLineHelp>(&parsed)) {
        std::cout << help->text;
        return 0;
    }
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        std::cerr << "quillborn: " << *problem << " (see --help)\n";
        return 2;
    }
    auto& options = std::get<qb::HeadlessOptions>(parsed);
    if (!options.headless) std::cerr << "quillborn: the window front is not built yet; running headless\n";
    return qb::runHeadless(options, std::cout, std::cerr);
}
