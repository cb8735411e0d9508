#pragma once
// The built game run as a child process with a clean display environment, for the window's tests.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace qb::test {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs a program (its path first in `words`), its output to `log`, with no display and no runtime
// folder, and on SDL's offscreen video driver unless `display` says otherwise ("VAR=value" lines in its
// place, none for a machine without a display, or for a program that brings its own, as xvfb-run does).
inline GameRun runProgram(const std::vector<std::string>& words, const std::filesystem::path& log,
                          const std::vector<std::string>& display = {"SDL_VIDEODRIVER=offscreen"}) {
    auto replaced = [](const std::string& var) {
        for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=",
                                 "LP_NUM_THREADS=", "ASAN_OPTIONS=", "XDG_RUNTIME_DIR="})
            if (var.rfind(name, 0) == 0) return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env.push_back(*e);
    env.insert(env.end(), display.begin(), display.end());
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("LP_NUM_THREADS=2");
    // Under AddressSanitizer: Mesa's driver keeps a few allocations to the end and is unloaded before
    // the leak report, which then cannot name it, so no suppression can single it out. Leaks go
    // unchecked in this run only; every other sanitizer check stays on.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + (asan && *asan ? ":" : "") +
                  "detect_leaks=0");
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> owned = words;
    for (std::string& w : owned) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    GameRun run;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&files);
    std::ostringstream text;
    text << std::ifstream(log).rdbuf();
    run.output = text.str();
    return run;
}

// The built game with those arguments, as runProgram runs it.
inline GameRun runGame(const std::vector<std::string>& args, const std::filesystem::path& log,
                       const std::vector<std::string>& display = {"SDL_VIDEODRIVER=offscreen"}) {
    std::vector<std::string> words{QB_QUILLBORN_EXE};
    words.insert(words.end(), args.begin(), args.end());
    return runProgram(words, log, display);
}

}  // namespace qb::test
