#include "platform/services/Os.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Trace.h"

namespace qb {

void Os::openUrl(std::string_view url) {
    trace_.event("url").str("value", url);
    if (!launchUrls_ || url.empty()) return;
    std::string arg(url);
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    // Forked twice so the handler is adopted by init and never left as our zombie.
    const pid_t child = fork();
    if (child < 0) {
        log_.error("cannot open " + arg + ": fork failed");
        return;
    }
    if (child == 0) {
        if (fork() == 0) {
            execvp(program, argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace qb
