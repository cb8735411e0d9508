// docs/components.md is the game's own --describe output, so the scene vocabulary it documents is
// the one the loader takes.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../platform/engine/TempDir.h"
#include "../platform/engine/TestComponents.h"
#include "platform/engine/ComponentDocs.h"
#include "platform/engine/Registry.h"

// POSIX leaves this declaration to the program. describe() hands it to posix_spawn, so the child
// runs with the test's own environment.
extern char** environ;

namespace qb::test {
namespace {

using ::testing::HasSubstr;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string and no error.
std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game's standard output for --describe, and its exit code.
std::pair<int, std::string> describe(const TempDir& dir) {
    const std::filesystem::path out = dir.path() / "components.md";
    // Named, non-const strings, because argv takes writable char pointers that must stay valid
    // until the spawn.
    std::string exe = QB_QUILLBORN_EXE, flag = "--describe";
    char* argv[] = {exe.data(), flag.data(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child's standard output goes straight to the file; its standard error stays the test's
    // own.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // Stays -1 when the spawn itself fails, which no exit status can equal.
    int code = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv, environ) == 0) {
        int status = 0;
        // The output is complete only once the child has ended, so this wait must come before
        // readText().
        waitpid(pid, &status, 0);
        // A child killed by a signal reports 128 plus its number, as shells do: signal 11 gives
        // 139.
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&files);
    return {code, readText(out)};
}

TEST(ComponentDocs, CheckedInCopyIsTheGamesOwnDescription) {
    TempDir dir;
    const auto [code, text] = describe(dir);
    ASSERT_EQ(code, 0);
    const std::string checkedIn = readText(QB_TEST_DIR "/../docs/components.md");
    EXPECT_TRUE(text == checkedIn) << "docs/components.md is out of date; regenerate it with: "
                                      "build/quillborn --describe > docs/components.md";
    // Two unreadable files would compare equal as empty strings; these checks fail then.
    EXPECT_THAT(text, HasSubstr("## LevelManager\n"));
    EXPECT_THAT(text, HasSubstr("- `ChangeUiState(integer)`"));
}

TEST(ComponentDocs, ListsFieldsInOrderWithKindAndDefaultAndTheOperations) {
    registerTestComponents();
    const std::string text = ComponentDocs::markdown(registry());
    const size_t at = text.find("## AllKinds\n");
    ASSERT_NE(at, std::string::npos);
    // In the last section the search gives npos, and substr cuts the huge length back to the end
    // of the text.
    const std::string section = text.substr(at, text.find("\n## ", at + 1) - at);
    const char* rows[] = {
        "| `count` | integer | `-1` |",
        "| `speed` | number | `-1.0` |",
        "| `label` | string | `\"unset\"` |",
        "| `tint` | colour [r, g, b, a] | `[0.0,0.0,0.0,0.0]` |",
        "| `mode` | enum (Idle, Patrol, Chase) | `\"Idle\"` |",
        "| `receiver` | component reference (Receiver) | required |",
        "| `prefab` | template | `null` |",
        "| `ints` | integers | `[9,9]` |",
        "| `home` | record {label: string, at: object reference, wait: number, onArrive: bindings} | "
        "`{\"at\":null,\"label\":\"\",\"onArrive\":[],\"wait\":0.0}` |",
        "| `route` | records {label: string, at: object reference, wait: number, onArrive: bindings} | "
        "`[{\"at\":null,\"label\":\"default\",\"onArrive\":[],\"wait\":0.0}]` |",
    };
    // Each row must start after the last one found. A missing row is npos, which passes the order
    // check and leaves `last` alone, so it is reported once and the later rows are still compared
    // with a real position.
    size_t last = 0;
    for (const char* row : rows) {
        const size_t found = section.find(row);
        EXPECT_NE(found, std::string::npos) << row << "\n" << section;
        EXPECT_GT(found, last) << row << " is out of declaration order";
        if (found != std::string::npos) last = found;
    }
    const size_t receiver = text.find("## Receiver\n");
    ASSERT_NE(receiver, std::string::npos);
    EXPECT_THAT(text.substr(receiver), HasSubstr("- `setCount(integer)`"));
    EXPECT_THAT(text.substr(receiver), HasSubstr("| `callCount` | integer | read-only |"));
}

}  // namespace
}  // namespace qb::test
