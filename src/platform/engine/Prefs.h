#pragma once
// Stored settings: an integer key-value store that survives scenes and launches.
// Writes are visible to every later read at once; save() makes them durable in one transaction.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace qb {

class Log;
class Trace;

class Prefs {
public:
    // Opens or creates the settings file in dataDir. A file that SQLite reads and finds damaged is
    // moved aside under a new name, reported in one log line, and the store starts empty. A file that
    // cannot be opened at all (permissions, not a file) is left where it is: the run plays from
    // defaults without saving, and says so in one line. Rows that are not the store's own (a key
    // that is not UTF-8 text, a value that is not an int) are skipped with one log line.
    Prefs(const std::filesystem::path& dataDir, Log& log, Trace* trace);
    ~Prefs();  // flushes unsaved writes
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const;
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    void save();
    // Every stored value, for the trace's closing line.
    const std::map<std::string, int, std::less<>>& all() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

private:
    // Writes the dirty keys in one transaction; false (reported in the log) when nothing was stored.
    bool flush();

    struct Db;
    std::unique_ptr<Db> db_;
    std::map<std::string, int, std::less<>> values_;
    std::map<std::string, int, std::less<>> dirty_;
    std::filesystem::path file_;
    Log& log_;
    Trace* trace_;
};

}  // namespace qb
