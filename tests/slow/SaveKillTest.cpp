// A process saves progress in a loop and is killed with SIGKILL at random moments, again and again
// on the same settings file, as a player's game may be killed by the system at any time. After
// every kill the file must pass SQLite's integrity check and hold, whole, either the last save the
// process reported finished or the one it was making; the next launch goes on from there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "../platform/engine/TempDir.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Trace.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 300;
constexpr int kLeastKills = 200;
constexpr auto kTimeBudget = std::chrono::seconds(55);
// Kills land anywhere from before the store is open to deep in the save loop.
constexpr int kLongestLifeUs = 30'000;
// Each save writes every key, so a half-applied save shows as keys of two different saves.
constexpr int kKeys = 8;

std::string keyName(int k) {
    return "progress" + std::to_string(k);
}

// The child: saves 1, 2, 3, ... on top of what the file holds, reporting each save once committed.
[[noreturn]] void saveForever(const fs::path& dir, int reportFd) {
    Trace trace;
    // A failed save would make the reports lie: end the child, and the test, with its reason.
    trace.setObserver([](std::string_view line) {
        if (line.find("\"ev\":\"error\"") == std::string_view::npos) return;
        std::fprintf(stderr, "saver: %.*s\n", static_cast<int>(line.size()), line.data());
        _exit(3);
    });
    Log log(&trace);
    log.setQuiet(true);
    Prefs prefs(dir, log, nullptr);
    std::array<std::string, kKeys> keys;
    for (int k = 0; k < kKeys; ++k) keys[k] = keyName(k);
    for (int n = prefs.getInt("save") + 1;; ++n) {
        for (int k = 0; k < kKeys; ++k) prefs.setInt(keys[k], n * 100 + k);
        prefs.setInt("save", n);
        prefs.save();
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
    }
}

// The file as the next launch finds it: "" and the stored rows when it is sound, else what is wrong.
std::string readStore(const fs::path& file, std::map<std::string, int>& rows) {
    rows.clear();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return "cannot open: " + why;
    }
    std::string problem;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (std::string(verdict ? verdict : "") != "ok") problem = std::string("integrity check: ") + verdict;
    } else {
        problem = std::string("integrity check failed to run: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
    // A kill before the first commit leaves no table, or no file worth the name: nothing was saved.
    if (problem.empty() &&
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int(s, 1);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return problem;
}

// Which save the rows hold, or -1 when they mix saves.
int wholeSave(const std::map<std::string, int>& rows) {
    auto it = rows.find("save");
    const int n = it == rows.end() ? 0 : it->second;
    if (n == 0) return rows.empty() ? 0 : -1;
    if (rows.size() != kKeys + 1) return -1;
    for (int k = 0; k < kKeys; ++k) {
        auto r = rows.find(keyName(k));
        if (r == rows.end() || r->second != n * 100 + k) return -1;
    }
    return n;
}

TEST(SaveKillTest, EveryKillLeavesASoundFileWithTheLastOrTheNextSave) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> lifeUs(0, kLongestLifeUs);
    SCOPED_TRACE(testing::Message() << "seed " << seed);

    int stored = 0;  // the save the file held after the last kill
    int kills = 0, heldLast = 0, heldNext = 0, savesSeen = 0;
    const Clock::time_point begin = Clock::now();
    while (kills < kKills && Clock::now() - begin < kTimeBudget) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            saveForever(dir.path(), fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(lifeUs(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saver ended by itself (status " << status << ") after kill " << kills;
        ++kills;

        int last = stored, n = 0;
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
            ASSERT_EQ(n, last + 1) << "reports out of order";
            last = n;
            ++savesSeen;
        }
        close(fds[0]);

        std::map<std::string, int> rows;
        const std::string problem = readStore(file, rows);
        ASSERT_EQ(problem, "") << "after kill " << kills;
        const int held = wholeSave(rows);
        ASSERT_NE(held, -1) << "after kill " << kills << ": the file mixes saves";
        ASSERT_TRUE(held == last || held == last + 1) << "after kill " << kills << ": the file holds save "
                                                      << held << ", the saver had finished " << last;
        (held == last ? heldLast : heldNext) += 1;
        stored = held;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            ASSERT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
                << "a launch found the file damaged and moved it aside: " << entry.path();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    std::printf(
        "save kill test: %d kills in %.1f s (seed %u), %d saves finished; after each kill the file "
        "passed the integrity check and held the last finished save (%d times) or the one in "
        "flight (%d times)\n",
        kills, seconds, seed, savesSeen, heldLast, heldNext);
    EXPECT_GE(kills, kLeastKills) << "too few kills in the time budget";
    EXPECT_GT(stored, 0) << "no save ever completed: the kills came too early to test anything";
}

}  // namespace
}  // namespace qb::test
