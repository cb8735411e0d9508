/*
 * Exercises Prefs, the integer settings store kept in settings.sqlite, by opening it over
 * temporary folders and checking both the values it returns and the lines it writes. Diagnostics
 * go through a Log into an in-memory Trace, whose text the events helper parses so that a test can
 * count log and error events. A common path is to prepare a folder, open a store in an inner block
 * so that its destructor flushes, then open a second store to see what reached the disk. Raw
 * SQLite connections, forked children and a run as an unprivileged user supply the states that the
 * store would not produce by itself.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Trace.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

// Owns one directory and deletes the whole tree when it goes out of scope. Copying is disabled
// because two owners would both remove the same path.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "qb-prefs-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // path_ can only be taken from tmpl after the call.
        if (!mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing; an
        // exception leaving a destructor would end the whole test program.
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A file that cannot be opened reads as "", the same as an empty one, so a caller that compares
// contents must first know that the file was readable.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. Writing "" leaves a file of zero length, which is how the
// empty-file test gets its input.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The trace's events called name, or all of them when name is empty.
std::vector<nlohmann::json> events(const Trace& trace, const std::string& name) {
    std::vector<nlohmann::json> out;
    const std::string& text = trace.memory();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline is still parsed. With one, as in 20 characters whose
        // newline sits at 19, start becomes 20 and the loop ends without parsing an empty piece.
        if (end == std::string::npos) end = text.size();
        // parse throws on malformed text, so reading events also checks that each trace line is
        // valid JSON.
        nlohmann::json line = nlohmann::json::parse(text.substr(start, end - start));
        if (name.empty() || line["ev"] == name) out.push_back(line);
        start = end + 1;
    }
    return out;
}

// Finds the databases that were set aside, one entry for each. Their -wal and -shm companions
// carry the same prefix and are filtered out, or one corruption would count as several. The order
// is whatever the directory iterator yields, so callers must not rely on it.
std::vector<fs::path> corruptFilesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("settings.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(entry.path());
    }
    return out;
}

class PrefsTest : public ::testing::Test {
protected:
    PrefsTest() {
        // Opened before any store exists, because events reads the text back from this in-memory
        // trace.
        logTrace_.openMemory();
        log_.setQuiet(true);
    }
    fs::path file() const { return dir_.path() / "settings.sqlite"; }
    std::vector<nlohmann::json> logLines() const { return events(logTrace_, "log"); }
    std::vector<nlohmann::json> errorLines() const { return events(logTrace_, "error"); }

    // Members are built in this order and destroyed in reverse: log_ takes the address of
    // logTrace_, so the trace has to come first. A store local to a test body dies before all
    // three, so its final flush still finds its folder and its log.
    TempDir dir_;
    Trace logTrace_;
    Log log_{&logTrace_};
};

TEST_F(PrefsTest, AbsentKeyReadsTheDefault) {
    // The third argument is the trace that receives prefs_set and prefs_save events. Passing
    // nullptr runs the store without one; log_ is separate and still collects log and error lines.
    Prefs prefs(dir_.path(), log_, nullptr);
    EXPECT_EQ(prefs.getInt("unlocklevel"), 0);
    EXPECT_EQ(prefs.getInt("unlocklevel", 7), 7);
    EXPECT_EQ(prefs.getInt("unlocklevel", -3), -3);
    // Three reads with different defaults have happened by now. None of them may have stored its
    // default, so the key is still absent and all() is empty.
    EXPECT_FALSE(prefs.hasKey("unlocklevel"));
    EXPECT_TRUE(prefs.all().empty());
    EXPECT_EQ(prefs.file(), file());
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_TRUE(logLines().empty());
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefsTest, CreatesAMissingDataFolder) {
    // Neither level exists yet, so creating only the last folder would not be enough. No save is
    // called either: the 12 read back below got to disk through the destructor.
    const fs::path nested = dir_.path() / "a" / "b";
    {
        Prefs prefs(nested, log_, nullptr);
        prefs.setInt("PlayerCash", 12);
    }
    EXPECT_TRUE(fs::exists(nested / "settings.sqlite"));
    Prefs again(nested, log_, nullptr);
    EXPECT_EQ(again.getInt("PlayerCash"), 12);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefsTest, WriteIsVisibleAtOnceBeforeAnySave) {
    Prefs prefs(dir_.path(), log_, nullptr);
    prefs.setInt("LevelToLoad", 3);
    // The default of 99 differs from both stored values, so a read that wrongly fell back to it
    // would show.
    EXPECT_EQ(prefs.getInt("LevelToLoad", 99), 3);
    EXPECT_TRUE(prefs.hasKey("LevelToLoad"));
    prefs.setInt("LevelToLoad", 0);
    EXPECT_EQ(prefs.getInt("LevelToLoad", 99), 0);  // a stored 0 is not "absent"
    EXPECT_TRUE(prefs.hasKey("LevelToLoad"));
    // Both writes went to one key, so the second replaced the first instead of adding an entry.
    EXPECT_EQ(prefs.all().size(), 1u);
    EXPECT_FALSE(prefs.hasKey("levelToLoad"));  // keys are case-sensitive
}

// Keys come from the game and scripts; none of them may be able to change the SQL that stores them.
TEST_F(PrefsTest, ValuesAndAwkwardKeysSurviveReopen) {
    struct Case {
        std::string key;
        int value;
    };
    // Covers both ends of the int range and keys holding quotes, SQL text, UTF-8 and a NUL. The
    // explicit length of 10 is 3 for "nul", 1 for the NUL and 6 for "inside"; without it the
    // string would stop at the NUL and equal the next key. No case stores -1, the default used
    // when reading back.
    const std::vector<Case> cases = {
        {"unlocklevel", 9},
        {"PlayerCash", INT_MAX},
        {"negative", INT_MIN},
        {"", 5},
        {"it's \"quoted\"", 6},
        {"x'); DROP TABLE prefs; --", 7},
        {"caf\xc3\xa9 \xe7\x8b\xbc", 8},
        {std::string("nul\0inside", 10), 10},
        {"nul", 11},  // must stay apart from the key above that only starts like it
        {std::string(2000, 'k'), 12},
    };
    {
        Prefs prefs(dir_.path(), log_, nullptr);
        for (const Case& c : cases) prefs.setInt(c.key, c.value);
        prefs.save();
    }
    Prefs prefs(dir_.path(), log_, nullptr);
    for (const Case& c : cases) {
        // Cut to 40 characters so that the key of 2000 does not fill the failure message.
        SCOPED_TRACE(c.key.substr(0, 40));
        EXPECT_TRUE(prefs.hasKey(c.key));
        EXPECT_EQ(prefs.getInt(c.key, -1), c.value);
    }
    // Equal sizes show that no two of the ten keys were merged and that no stray row was added.
    EXPECT_EQ(prefs.all().size(), cases.size());
    EXPECT_TRUE(errorLines().empty());
}

// The table is found the way SQLite finds it: a name in other letters, or a schema row whose type word
// was damaged, is still the table the saves write to, so its rows are read and a save survives.
TEST_F(PrefsTest, TableSpelledDifferentlyInTheSchemaIsStillRead) {
    // The first schema differs only in the case of the table name, which SQLite ignores when it
    // looks a table up. The second edits the schema table directly, so the row describing prefs
    // says 'tabLe' where SQLite writes 'table'.
    const char* cases[] = {
        "CREATE TABLE PREFS(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
        "INSERT INTO PREFS VALUES('unlocklevel', 4)",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES('unlocklevel', 4);"
        "PRAGMA writable_schema = ON;"
        "UPDATE sqlite_master SET type = 'tabLe' WHERE name = 'prefs'",
    };
    for (const char* schema : cases) {
        SCOPED_TRACE(schema);
        TempDir dir;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() / "settings.sqlite").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // The raw connection is closed before the store opens the same file, so the store starts
        // from finished content and meets no lock.
        sqlite3_close(db);
        {
            Prefs prefs(dir.path(), log_, nullptr);
            EXPECT_EQ(prefs.getInt("unlocklevel"), 4);
            prefs.setInt("PlayerCash", 300);
            prefs.save();
        }
        Prefs again(dir.path(), log_, nullptr);
        // The old row and the new one must come back together, which shows that reading and saving
        // used the same table. The map type names std::less<> because two maps compare only when
        // their comparator types match.
        EXPECT_EQ(again.all(),
                  (std::map<std::string, int, std::less<>>{{"PlayerCash", 300}, {"unlocklevel", 4}}));
        EXPECT_TRUE(corruptFilesIn(dir.path()).empty());
    }
    EXPECT_TRUE(errorLines().empty());
}
TEST_F(PrefsTest, DestructorFlushesUnsavedWritesAndLaterWritesReplaceStoredOnes) {
    {
        Prefs prefs(dir_.path(), log_, nullptr);
        prefs.setInt("RateUS", 1);
        prefs.setInt("Rated", 1);
        prefs.save();
    }
    {
        // The second store writes RateUS and loginreward but not Rated, so its flush must leave
        // stored rows it did not touch. The third store therefore expects 2, 1 and 4.
        Prefs prefs(dir_.path(), log_, nullptr);
        EXPECT_EQ(prefs.getInt("RateUS"), 1);
        prefs.setInt("RateUS", 2);  // an update of a stored row, never saved explicitly
        prefs.setInt("loginreward", 4);
    }
    Prefs prefs(dir_.path(), log_, nullptr);
    EXPECT_EQ(prefs.getInt("RateUS"), 2);
    EXPECT_EQ(prefs.getInt("Rated"), 1);
    EXPECT_EQ(prefs.getInt("loginreward"), 4);
    EXPECT_TRUE(errorLines().empty());
}

// A real second process: what one launch stored is what the next one reads.
TEST_F(PrefsTest, ValuesSurviveAProcessRestart) {
    // The child functions capture nothing, so they convert to plain function pointers. Each must
    // end in _exit, and expectUnsavedKey says whether loginreward, which no child saves
    // explicitly, should be found afterwards.
    struct Case {
        const char* name;
        void (*child)(const fs::path& dir);
        int expectedLevel;
        bool expectUnsavedKey;
    };
    const Case cases[] = {
        {"saves, then dies without cleanup",
         [](const fs::path& dir) {
             Log log;
             log.setQuiet(true);
             Prefs prefs(dir, log, nullptr);
             prefs.setInt("unlocklevel", 4);
             prefs.save();
             // _exit runs no destructors, so the store never gets its final flush and only what
             // save() wrote can be on disk.
             _exit(0);
         },
         4, false},
        {"quits normally without saving",
         [](const fs::path& dir) {
             Log log;
             log.setQuiet(true);
             {
                 // The inner block destroys the store before _exit, so the destructor's flush is
                 // what stores both keys here.
                 Prefs prefs(dir, log, nullptr);
                 prefs.setInt("unlocklevel", 4);
                 prefs.setInt("loginreward", 1);
             }
             _exit(0);
         },
         4, true},
        {"crashes after a save with writes pending",
         [](const fs::path& dir) {
             Log log;
             log.setQuiet(true);
             auto* prefs = new Prefs(dir, log, nullptr);  // never destroyed: the process dies first
             prefs->setInt("unlocklevel", 4);
             prefs->save();
             // Written after the save and never flushed: the next launch must see 4, not 5, and no
             // loginreward.
             prefs->setInt("unlocklevel", 5);
             prefs->setInt("loginreward", 1);
             _exit(0);
         },
         4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Empties the stdio buffers before the fork; otherwise the child would inherit pending
        // output and could print it a second time.
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child does not come back from this call. If it returned, two processes would run the
        // rest of the test.
        if (pid == 0) c.child(dir.path());
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Checked first because WEXITSTATUS has a meaning only for a child that exited normally,
        // not for one killed by a signal.
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);

        Prefs prefs(dir.path(), log_, nullptr);
        EXPECT_EQ(prefs.getInt("unlocklevel"), c.expectedLevel);
        EXPECT_EQ(prefs.hasKey("loginreward"), c.expectUnsavedKey);
    }
    EXPECT_TRUE(logLines().empty());
    EXPECT_TRUE(errorLines().empty());
}

// Each case leaves a bad settings file behind; the store must keep it aside and start from defaults.
TEST_F(PrefsTest, UnreadableFileIsKeptAsideAndPlayStartsFromDefaults) {
    // Leaves a valid database with fifty rows behind. The store is destroyed on return, so its
    // flush is finished before a case damages the file.
    auto storeSomething = [](const fs::path& dir) {
        Log log;
        log.setQuiet(true);
        Prefs prefs(dir, log, nullptr);
        for (int i = 0; i < 50; ++i) prefs.setInt("key" + std::to_string(i), i);
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> make;
    };
    // The cases range from bytes that are no database to sound databases whose prefs table has the
    // wrong shape. An ASSERT that fails inside one of these lambdas leaves only the lambda, not
    // the test.
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const fs::path& dir) {
             writeBytes(dir / "settings.sqlite", "this is not a database, just some bytes \x01\x02\xff\n");
         }},
        {"a page of the table overwritten",
         [&](const fs::path& dir) {
             storeSomething(dir);
             std::string bytes = readBytes(dir / "settings.sqlite");
             ASSERT_GE(bytes.size(), 8192u);
             // Spoils bytes 4096 to 8191 and keeps the start of the file, so it still begins like
             // a database and the damage shows only further in. The bytes vary with i: 4096 gives
             // 0xa5 and 4097 gives 0xa2.
             for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(0xa5 ^ (i * 7));
             writeBytes(dir / "settings.sqlite", bytes);
         }},
        {"cut short after the first page",
         [&](const fs::path& dir) {
             storeSomething(dir);
             // Keeps the SQLite header but drops everything after the first 4096 bytes, so the
             // file is shorter than its own header says.
             fs::resize_file(dir / "settings.sqlite", 4096);
         }},
        {"a table of another shape",
         [](const fs::path& dir) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open((dir / "settings.sqlite").c_str(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT)", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
        {"a table without its primary key",
         [](const fs::path& dir) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open((dir / "settings.sqlite").c_str(), &db), SQLITE_OK);
             // Key and value columns exist and hold a row, but nothing makes key unique. The row
             // 'a' must not show up in the new store.
             ASSERT_EQ(
                 sqlite3_exec(db,
                              "CREATE TABLE prefs(key TEXT, value INTEGER); INSERT INTO prefs VALUES('a', 1)",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Each case has its own trace, so the counts below start from zero.
        Trace trace;
        trace.openMemory();
        Log log(&trace);
        log.setQuiet(true);
        c.make(dir.path());
        // Taken before the store opens the file, as the reference for the copy that is kept aside.
        const std::string original = readBytes(dir.path() / "settings.sqlite");

        {
            Prefs prefs(dir.path(), log, nullptr);
            // Some cases had stored key3 as 3, so -1 shows that nothing was salvaged from the
            // damaged file.
            EXPECT_EQ(prefs.getInt("key3", -1), -1);
            EXPECT_TRUE(prefs.all().empty());

            const auto aside = corruptFilesIn(dir.path());
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(readBytes(aside[0]) == original);  // unchanged, byte for byte

            const auto lines = events(trace, "log");
            // Setting a file aside gives one log event and no error event. The line names both the
            // old and the new path, and stays on one line.
            ASSERT_EQ(lines.size(), 1u);
            const std::string line = lines[0]["value"];
            EXPECT_NE(line.find((dir.path() / "settings.sqlite").string()), std::string::npos) << line;
            EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
            EXPECT_TRUE(events(trace, "error").empty());

            prefs.setInt("unlocklevel", 2);
            prefs.save();
        }
        // The fresh file is a working store.
        Prefs prefs(dir.path(), log, nullptr);
        EXPECT_EQ(prefs.getInt("unlocklevel"), 2);
        // Still one: the second open found a good file and had nothing to report.
        EXPECT_EQ(events(trace, "log").size(), 1u);
        EXPECT_TRUE(events(trace, "error").empty());
    }
}

TEST_F(PrefsTest, EmptyFileIsAnEmptyStoreNotACorruptOne) {
    // SQLite takes a file of zero length for a new, empty database, so nothing needs to be set
    // aside.
    writeBytes(file(), "");
    {
        Prefs prefs(dir_.path(), log_, nullptr);
        prefs.setInt("Rated", 1);
    }
    Prefs prefs(dir_.path(), log_, nullptr);
    EXPECT_EQ(prefs.getInt("Rated"), 1);
    EXPECT_TRUE(corruptFilesIn(dir_.path()).empty());
    EXPECT_TRUE(logLines().empty());
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefsTest, SecondCorruptionNeverOverwritesTheFirstKeptFile) {
    // Each bare block opens and destroys a store, so the first garbage is already moved away when
    // the second is written under the same name.
    writeBytes(file(), "first garbage");
    { Prefs prefs(dir_.path(), log_, nullptr); }
    writeBytes(file(), "second garbage");
    { Prefs prefs(dir_.path(), log_, nullptr); }

    auto aside = corruptFilesIn(dir_.path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {readBytes(aside[0]), readBytes(aside[1])};
    // Directory order is unspecified, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(PrefsTest, SidecarFilesMoveAsideWithTheCorruptFile) {
    writeBytes(file(), "garbage");
    // SQLite finds a write-ahead log by the database's name plus "-wal". Left behind, this one
    // would sit beside the fresh database as if it belonged to it.
    writeBytes(dir_.path() / "settings.sqlite-wal", "stale log");
    { Prefs prefs(dir_.path(), log_, nullptr); }

    const auto aside = corruptFilesIn(dir_.path());
    ASSERT_EQ(aside.size(), 1u);
    fs::path asideWal = aside[0];
    // += appends to the file name itself, where / would name something inside it. The log must
    // follow the kept file's new name so that the two still belong together.
    asideWal += "-wal";
    EXPECT_EQ(readBytes(asideWal), "stale log");
    EXPECT_EQ(logLines().size(), 1u);
}

// The data folder cannot exist here (its parent is a plain file), which works even when run as root.
TEST_F(PrefsTest, UnusableFolderKeepsSettingsInMemoryAndReportsOnce) {
    writeBytes(dir_.path() / "blocker", "x");
    const fs::path dataDir = dir_.path() / "blocker" / "data";
    {
        Prefs prefs(dataDir, log_, nullptr);
        // Opening already reports the folder. The first failed save adds a second error line, and
        // after that neither another save nor the destructor's flush adds one.
        EXPECT_EQ(errorLines().size(), 1u);
        EXPECT_EQ(prefs.getInt("PlayerCash", 3), 3);
        prefs.setInt("PlayerCash", 40);
        EXPECT_EQ(prefs.getInt("PlayerCash"), 40);

        prefs.save();
        EXPECT_EQ(errorLines().size(), 2u);
        prefs.setInt("PlayerCash", 41);
        prefs.save();
        EXPECT_EQ(errorLines().size(), 2u);
        // Reads keep returning the latest value even though no write has reached a disk.
        EXPECT_EQ(prefs.getInt("PlayerCash"), 41);
    }
    EXPECT_EQ(errorLines().size(), 2u);
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(readBytes(dir_.path() / "blocker"), "x");
}

// Another copy of the game holding the write lock: the save fails, nothing is lost, the next one stores it.
TEST_F(PrefsTest, FailedSaveKeepsValuesForTheNextSave) {
    Prefs prefs(dir_.path(), log_, nullptr);
    prefs.setInt("unlocklevel", 1);
    prefs.save();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything, so the store's save
    // cannot get it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    prefs.setInt("unlocklevel", 6);
    prefs.save();
    EXPECT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(prefs.getInt("unlocklevel"), 6);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // No setInt comes between the two saves, so this one succeeds only if the failed save left 6
    // marked as unwritten.
    prefs.save();
    EXPECT_EQ(errorLines().size(), 1u);
    // Opened while prefs is still alive, so the 6 must come from the explicit save and not from a
    // destructor's flush.
    Prefs second(dir_.path(), log_, nullptr);
    EXPECT_EQ(second.getInt("unlocklevel"), 6);
}

TEST_F(PrefsTest, TraceRecordsEveryWriteAndEveryExplicitSave) {
    Trace trace;
    trace.openMemory();
    {
        // The store writes to a trace of its own, apart from the fixture's, so the event order
        // below holds nothing but its sets and saves.
        Prefs prefs(dir_.path(), log_, &trace);
        prefs.save();  // nothing to write, still recorded
        prefs.setInt("LevelToLoad", 2);
        prefs.setInt("LevelToLoad", -2);
        prefs.save();
        prefs.setInt("PlayerCash", 5);
        // The destructor's flush is not a save of the game's and stays out of the trace.
    }
    // Read after the store is gone, so a flush that was traced would appear as a sixth entry.
    std::vector<std::string> order;
    for (const auto& line : events(trace, "")) order.push_back(line["ev"]);
    EXPECT_EQ(order,
              (std::vector<std::string>{"prefs_save", "prefs_set", "prefs_set", "prefs_save", "prefs_set"}));

    const auto sets = events(trace, "prefs_set");
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0]["key"], "LevelToLoad");
    EXPECT_EQ(sets[0]["value"], 2);
    EXPECT_EQ(sets[1]["value"], -2);
    EXPECT_EQ(sets[2]["key"], "PlayerCash");
    EXPECT_EQ(sets[2]["value"], 5);
    EXPECT_TRUE(errorLines().empty());
}

// Runs body as a user whom a file's permissions bind: root reads a file of mode 000 all the same, so
// under root it runs in a forked child that has dropped to nobody. Returns what body found wrong, "" for
// nothing, or "skip: ..." when no such user can be had.
std::string asUnprivilegedUser(const std::function<std::string()>& body) {
    // Permissions already bind a user who is not root, so body runs in this process with no fork.
    if (geteuid() != 0) return body();
    // The child has its own copy of memory, so its result has to travel back to the parent through
    // a pipe.
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        close(fds[0]);
        constexpr uid_t kNobody = 65534;
        // Groups go first and the user last: once setuid has given up root, the process may no
        // longer change its groups. body runs only if all three calls succeed.
        std::string problem =
            setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0
                ? body()
                : "skip: cannot switch to user nobody (" + std::string(strerror(errno)) + ")";
        ssize_t n = write(fds[1], problem.data(), problem.size());
        (void)n;
        _exit(0);
    }
    // The parent must close its own write end, or read would never see the end of the data and the
    // loop below would hang.
    close(fds[1]);
    std::string problem;
    char buf[512];
    // Reads to the end before waiting, so a child with more text than the pipe holds is not stuck
    // in write while the parent sits in waitpid.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) problem.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the unprivileged run died";
    return problem;
}

// What one run of the store over a file it may not open did: "" when it played from defaults, said so
// in one error line naming the file, moved nothing aside and saved nothing.
std::string playsWithoutSaving(const fs::path& dir) {
    Trace trace;
    trace.openMemory();
    Log log(&trace);
    log.setQuiet(true);
    {
        // The block ends the store before the trace is examined, so events from its final flush
        // are included.
        Prefs prefs(dir, log, nullptr);
        if (!prefs.all().empty()) return "read values from a file it cannot open";
        prefs.setInt("unlocklevel", 9);
        prefs.save();
    }
    const auto errors = events(trace, "error");
    if (errors.empty()) return "no error line";
    // The first error line is the one examined; it must hold the file's full path and the words
    // "without saving". Any log event counts against the run, since that is how a file moved aside
    // is announced.
    const std::string first = errors[0]["value"];
    if (first.find((dir / "settings.sqlite").string()) == std::string::npos) return "not named: " + first;
    if (first.find("without saving") == std::string::npos)
        return "does not say it plays without saving: " + first;
    if (!events(trace, "log").empty())
        return "logged: " + events(trace, "log")[0]["value"].get<std::string>();
    return "";
}

// A file the game may not open is not a damaged one: the player's progress stays where it is.
TEST_F(PrefsTest, FileThatCannotBeOpenedIsLeftWhereItIs) {
    {
        Prefs prefs(dir_.path(), log_, nullptr);
        prefs.setInt("unlocklevel", 4);
    }
    const std::string original = readBytes(file());
    // Without this check an unreadable file, which reads as "", would make the comparison at the
    // end pass for nothing.
    ASSERT_FALSE(original.empty());
    // Everyone may enter and rename in the folder, so only the file's own mode stands in the way.
    fs::permissions(dir_.path(), fs::perms::all);
    fs::permissions(file(), fs::perms::none);

    const std::string problem = asUnprivilegedUser([&] { return playsWithoutSaving(dir_.path()); });
    // The prefix separates a machine where no such user can be had from a real finding, so the
    // test is skipped there instead of failing.
    if (problem.rfind("skip: ", 0) == 0) GTEST_SKIP() << problem;
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(corruptFilesIn(dir_.path()).empty());
    ASSERT_TRUE(fs::exists(file()));
    // Checked before the mode is restored below: the store must not have changed the permissions
    // to get at the file.
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, fs::perms::none);

    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(readBytes(file()) == original);  // byte for byte
    Prefs prefs(dir_.path(), log_, nullptr);
    // The restricted run set 9 and tried to save it, so 4 shows that the stored progress was not
    // replaced.
    EXPECT_EQ(prefs.getInt("unlocklevel"), 4);
    EXPECT_TRUE(errorLines().empty());
    EXPECT_TRUE(logLines().empty());
}

// Root or not: a folder where the file should be cannot be opened as one either.
TEST_F(PrefsTest, FolderInPlaceOfTheFileIsLeftWhereItIs) {
    fs::create_directory(file());
    // Content inside the folder makes it visible if the folder was emptied or replaced, not just
    // removed.
    writeBytes(file() / "keep", "mine");
    EXPECT_EQ(playsWithoutSaving(dir_.path()), "");
    EXPECT_TRUE(corruptFilesIn(dir_.path()).empty());
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(readBytes(file() / "keep"), "mine");
}

// Keys are checked like values: only the store's own rows load, and none of the others reaches a trace.
TEST_F(PrefsTest, RowsThatAreNotTheStoresOwnAreSkippedWithOneLogLine) {
    // Two rows are good and nine are not. Three keys are a blob, an integer and a real; three are
    // text that is not UTF-8 (a 0xff byte, an encoded surrogate, an overlong form); and three
    // values are text, a fraction and 4294967296, which is 2^32 and too large for an int.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // No type on key: what is written there keeps its own type.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(key PRIMARY KEY, value INTEGER NOT NULL);"
                           "INSERT INTO prefs VALUES('good', 1), ('caf\xc3\xa9', 2),"
                           " (x'c328', 3), (7, 4), (2.5, 5), (CAST(x'ff61' AS TEXT), 6),"
                           " (CAST(x'eda080' AS TEXT), 7), (CAST(x'c0af' AS TEXT), 8),"
                           " ('text value', 'x'), ('real value', 1.5), ('too big', 4294967296)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    {
        Prefs prefs(dir_.path(), log_, nullptr);
        EXPECT_EQ(prefs.all(), (std::map<std::string, int, std::less<>>{{"good", 1}, {"caf\xc3\xa9", 2}}));
        const auto lines = logLines();
        ASSERT_EQ(lines.size(), 1u);
        const std::string line = lines[0]["value"];
        EXPECT_NE(line.find("skipped 9 damaged rows"), std::string::npos) << line;
        EXPECT_NE(line.find(file().string()), std::string::npos) << line;
        EXPECT_TRUE(errorLines().empty());
        // Saving must still work after rows were skipped, and the 10 turns up again in the
        // engine's closing line below.
        prefs.setInt("good", 10);
        prefs.save();
        EXPECT_TRUE(errorLines().empty());
    }
    EXPECT_TRUE(corruptFilesIn(dir_.path()).empty());

    // The engine's closing trace line lists every stored setting: it must stay valid JSON.
    EngineOptions o;
    o.assetsDir = dir_.path() / "assets";
    o.dataDir = dir_.path();
    o.traceToMemory = true;
    o.quietLog = true;
    Engine engine(o);
    // The end event is looked up only after shutdown, and events would throw if that line were not
    // valid JSON.
    engine.shutdown();
    const auto end = events(engine.trace(), "end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]["prefs"], (nlohmann::json{{"good", 10}, {"caf\xc3\xa9", 2}}));
}

// A table that refuses the writes fails every save; each failure says so, and none promises a later save.
TEST_F(PrefsTest, ASaveThatKeepsFailingSaysSoEachTimeWithoutPromising) {
    struct Case {
        const char* name;
        const char* schema;
        const char* reason;
    };
    // The check refuses 500, 501 and 502 because they are not below 100. The trigger refuses an
    // update of any value. In both, the existing row loads normally and only writing fails.
    const Case cases[] = {
        {"a check on the values",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL CHECK(value < 100));"
         "INSERT INTO prefs VALUES('unlocklevel', 1)",
         "CHECK constraint failed"},
        {"a trigger that refuses updates",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
         "INSERT INTO prefs VALUES('unlocklevel', 1);"
         "CREATE TRIGGER frozen BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'settings are frozen'); END",
         "settings are frozen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() / "settings.sqlite").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        Trace trace;
        trace.openMemory();
        Log log(&trace);
        log.setQuiet(true);
        {
            Prefs prefs(dir.path(), log, nullptr);
            EXPECT_EQ(prefs.getInt("unlocklevel"), 1);
            for (int i = 0; i < 3; ++i) {
                // A new value in each round gives each save something to write.
                prefs.setInt("unlocklevel", 500 + i);
                prefs.save();
                EXPECT_EQ(prefs.getInt("unlocklevel"), 500 + i);
            }
        }
        const auto errors = events(trace, "error");
        // Unlike the unusable folder, which goes quiet after the second line, a refused write is
        // reported each time: three saves and one flush make four.
        ASSERT_EQ(errors.size(), 4u) << "three saves and the last flush";
        for (const auto& e : errors) {
            const std::string line = e["value"];
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
            EXPECT_NE(line.find("failed"), std::string::npos) << line;
            EXPECT_EQ(line.find("next time"), std::string::npos) << line;
        }
        // Index 2 is the third save, the first point at which three failures in a row can be
        // reported.
        EXPECT_NE(errors[2]["value"].get<std::string>().find("3 saves in a row"), std::string::npos)
            << errors[2]["value"];
        Prefs again(dir.path(), log, nullptr);
        // The refused values lived only in memory, so the file still holds the 1 it began with.
        EXPECT_EQ(again.getInt("unlocklevel"), 1);
    }
}

}  // namespace
}  // namespace qb
