#include "platform/engine/Prefs.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Trace.h"

namespace qb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.sqlite";
// SQLite keeps these beside the database; they belong to it and move with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};
// Another running copy of the game may hold the write lock for a moment; wait a little, not a frame's worth
// of seconds.
constexpr int kBusyTimeoutMs = 250;

struct Failure {
    int code = SQLITE_OK;
    std::string message;
};

// Only a file that SQLite read and found wrong is moved aside: not a database, damaged pages, or a
// table this store did not make. A file it may not open, a lock, a full disk or a failing read say
// nothing about the contents, and the player's progress stays where it is.
bool blamesFile(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_ERROR:
            return true;
        default:
            return false;
    }
}

// Keys are the game's own names, written as text; anything else in the table is damage.
bool validUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        uint32_t cp = len == 1 ? c : c & (0x7f >> len);
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Overlong forms, UTF-16 surrogates and code points past Unicode.
        static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[len] || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) return false;
        i += len;
    }
    return true;
}

// SQLite's integrity report spans lines; the log takes one line per report.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

bool existsNoThrow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A name beside the file that nothing else uses yet, including its sidecars.
fs::path asideName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path base = withSuffix(file, (std::string(".corrupt-") + stamp).c_str());
    auto taken = [](const fs::path& p) {
        if (existsNoThrow(p)) return true;
        for (const char* s : kSidecars)
            if (existsNoThrow(withSuffix(p, s))) return true;
        return false;
    };
    fs::path candidate = base;
    for (int n = 2; taken(candidate); ++n) candidate = withSuffix(base, ("-" + std::to_string(n)).c_str());
    return candidate;
}

}  // namespace

struct Prefs::Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    bool reportedMemoryOnly = false;
    int skippedRows = 0;  // rows of the last load that were not the store's own
    int failedSaves = 0;  // in a row

    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() { close(); }

    void close() {
        for (sqlite3_stmt** s : {&upsert, &begin, &commit, &rollback}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        sqlite3_close(handle);
        handle = nullptr;
    }

    Failure fail() const {
        std::string message = oneLine(sqlite3_errmsg(handle));
        // "unable to open database file" alone does not say why.
        if (sqlite3_errcode(handle) == SQLITE_CANTOPEN && sqlite3_system_errno(handle) != 0)
            message += ": " + std::system_category().message(sqlite3_system_errno(handle));
        return {sqlite3_extended_errcode(handle), message};
    }

    bool prepare(const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    }

    // Steps a statement that returns no rows and readies it for the next use.
    bool run(sqlite3_stmt* s, Failure* why) {
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE && why) *why = fail();
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    }

    // Opens the file, checks it and loads every row; on failure the handle is closed again.
    Failure open(const fs::path& file, std::map<std::string, int, std::less<>>& values) {
        Failure why = openUnchecked(file, values);
        if (why.code != SQLITE_OK) {
            values.clear();
            close();
        }
        return why;
    }

private:
    Failure load(std::map<std::string, int, std::less<>>& values) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT key, value FROM prefs", -1, &s, nullptr) != SQLITE_OK)
            return fail();
        int rc;
        skippedRows = 0;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // Only this store writes the table, so anything else is damage: such a row reads as absent.
            // The type is asked first: reading a blob or a number as text would convert it.
            const bool textKey = sqlite3_column_type(s, 0) == SQLITE_TEXT;
            const auto* key = textKey ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : nullptr;
            const std::string_view k(key ? key : "",
                                     key ? static_cast<size_t>(sqlite3_column_bytes(s, 0)) : 0);
            const sqlite3_int64 v = sqlite3_column_int64(s, 1);
            if (!key || !validUtf8(k) || sqlite3_column_type(s, 1) != SQLITE_INTEGER || v < INT_MIN ||
                v > INT_MAX) {
                ++skippedRows;
                continue;
            }
            values[std::string(k)] = static_cast<int>(v);
        }
        Failure f = rc == SQLITE_DONE ? Failure{} : fail();
        sqlite3_finalize(s);
        return f;
    }

    Failure openUnchecked(const fs::path& file, std::map<std::string, int, std::less<>>& values) {
        if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            if (!handle) return {SQLITE_NOMEM, "out of memory"};
            return fail();
        }
        sqlite3_extended_result_codes(handle, 1);
        sqlite3_busy_timeout(handle, kBusyTimeoutMs);
        // Until the file has passed the checks nothing may write to it, not even the checkpoint on close:
        // a file that fails them is kept aside exactly as it was found.
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        // The first read of the file: a file that is not a database fails here.
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check(1)", -1, &s, nullptr) != SQLITE_OK)
            return fail();
        int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW) {
            Failure f = fail();
            sqlite3_finalize(s);
            return f;
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string result = verdict ? verdict : "";
        sqlite3_finalize(s);
        if (result != "ok") return {SQLITE_CORRUPT, "integrity check: " + oneLine(result)};

        // Asked of the schema SQLite parsed, not of sqlite_master's text: a damaged type word ("tabLe")
        // or a name in other letters ("PREFS") is still the table every statement here reaches, and
        // missing it would leave the rows unread while the saves went into it.
        if (sqlite3_prepare_v2(handle, "PRAGMA main.table_info(prefs)", -1, &s, nullptr) != SQLITE_OK)
            return fail();
        rc = sqlite3_step(s);
        const bool hasTable = rc == SQLITE_ROW;
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail();
        if (hasTable) {
            Failure f = load(values);
            if (f.code != SQLITE_OK) return f;
            // Also proves the table has the shape the writes need (a primary key on key).
            if (!prepareAll()) return fail();
        }
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

        // WAL + FULL: every commit survives power loss and a crash never leaves half a save. A file system
        // without WAL support keeps the rollback journal, which is just as safe, only slower.
        sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (sqlite3_exec(handle, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail();
        if (!hasTable) {
            if (sqlite3_exec(handle,
                             "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
                             nullptr, nullptr, nullptr) != SQLITE_OK ||
                !prepareAll())
                return fail();
        }
        return {};
    }

    bool prepareAll() {
        return prepare(
                   "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   &upsert) &&
               prepare("BEGIN IMMEDIATE", &begin) && prepare("COMMIT", &commit) &&
               prepare("ROLLBACK", &rollback);
    }
};

Prefs::Prefs(const fs::path& dataDir, Log& log, Trace* trace)
    : db_(std::make_unique<Db>()), file_(dataDir / kFileName), log_(log), trace_(trace) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);  // a failure shows up as the open failing below

    const bool existed = existsNoThrow(file_);
    Failure why = db_->open(file_, values_);
    if (why.code == SQLITE_OK) {
        if (db_->skippedRows > 0)
            log_.write("stored settings: skipped " + std::to_string(db_->skippedRows) + " damaged row" +
                       (db_->skippedRows == 1 ? "" : "s") + " of " + file_.string() +
                       " (keys must be UTF-8 text, values whole numbers)");
        return;
    }

    if (!existed || !blamesFile(why.code)) {
        log_.error("stored settings: cannot open " + file_.string() + " (" + why.message + ")" +
                   (existed ? ", left as it is" : "") + "; this run plays without saving");
        return;
    }

    const fs::path aside = asideName(file_);
    fs::rename(file_, aside, ec);
    if (ec) {
        log_.error("stored settings: " + file_.string() + " was unreadable (" + why.message +
                   ") and could not be kept aside (" + ec.message() +
                   "); settings are kept in memory only this run");
        return;
    }
    for (const char* s : kSidecars) {
        const fs::path side = withSuffix(file_, s);
        if (existsNoThrow(side)) {
            // A stale sidecar left in place would be replayed into the fresh database.
            fs::rename(side, withSuffix(aside, s), ec);
            if (ec) fs::remove(side, ec);
        }
    }
    log_.write("stored settings: " + file_.string() + " was unreadable (" + why.message +
               "); kept aside as " + aside.string() + ", starting from defaults");

    why = db_->open(file_, values_);
    if (why.code != SQLITE_OK) {
        log_.error("stored settings: cannot create " + file_.string() + " (" + why.message +
                   "); settings are kept in memory only this run");
    }
}

Prefs::~Prefs() {
    try {
        if (!dirty_.empty()) flush();
    } catch (...) {
        // A destructor must not throw; the values were already visible to the run.
    }
}

int Prefs::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Prefs::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    auto d = dirty_.find(key);
    if (d == dirty_.end()) {
        dirty_.emplace(std::string(key), value);
    } else {
        d->second = value;
    }
    if (trace_) trace_->event("prefs_set").str("key", key).integer("value", value);
}

bool Prefs::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::save() {
    if (trace_) trace_->event("prefs_save");
    flush();
}

bool Prefs::flush() {
    Db& db = *db_;
    if (!db.handle) {
        if (!db.reportedMemoryOnly) {
            db.reportedMemoryOnly = true;
            log_.error("stored settings: not saved, " + file_.string() + " is not available this run");
        }
        return false;
    }
    if (dirty_.empty()) return true;

    Failure why;
    bool ok = db.run(db.begin, &why);
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        // SQLITE_STATIC: the key outlives the step, and the statement is reset before the map changes.
        sqlite3_bind_text64(db.upsert, 1, it->first.data(), it->first.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(db.upsert, 2, it->second);
        ok = db.run(db.upsert, &why);
        sqlite3_clear_bindings(db.upsert);
    }
    if (ok) ok = db.run(db.commit, &why);
    if (ok) {
        dirty_.clear();
        db.failedSaves = 0;
        return true;
    }
    if (!sqlite3_get_autocommit(db.handle)) db.run(db.rollback, nullptr);
    // Said on every failure: a table that refuses the writes fails every save, and nothing here can
    // tell that from a passing lock.
    ++db.failedSaves;
    log_.error(
        "stored settings: saving to " + file_.string() + " failed" +
        (db.failedSaves > 1 ? " again (" + std::to_string(db.failedSaves) + " saves in a row, " : " (") +
        why.message + "); " + std::to_string(dirty_.size()) + " unsaved value" +
        (dirty_.size() == 1 ? " is" : "s are") + " held in memory only");
    return false;
}

}  // namespace qb
