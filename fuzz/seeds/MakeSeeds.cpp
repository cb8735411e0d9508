// Writes the fuzzers' first inputs from what the game ships and what its tests play:
//   qb-fuzz-seeds ASSETS_DIR SCENARIOS_DIR OUT_DIR
// OUT_DIR/scene: each scene, and each file a scene includes, as a bundle with every file it reads;
// OUT_DIR/script: each scenario's script; OUT_DIR/prefs: small settings files written by the store
// itself and by SQLite directly (other shapes, damaged rows), and a truncated one; OUT_DIR/settings: the
// shipped settings.json and a few small ones.
#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "fuzz/inputs/SceneBundle.h"
#include "fuzz/inputs/ScratchDir.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using qb::fuzz::SceneBundle;

// Binary mode keeps the bytes exact, which matters for the database files read here.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file that could not be opened is caught by the check after the write too, since writing to an
// unopened stream marks it failed.
void writeBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

// Adds to the bundle every file the JSON reads (included scene files, templates, sounds), and theirs.
void addReadFiles(const fs::path& assets, const json& j, SceneBundle& b, std::set<std::string>& seen) {
    // The path is marked as seen before its file is read, so two files that include each other end
    // the recursion, and a file named twice is packed once. A path with no regular file behind it
    // is skipped without an error.
    auto add = [&](const std::string& path) {
        if (!seen.insert(path).second || !fs::is_regular_file(assets / path)) return;
        std::string bytes = readBytes(assets / path);
        b.files.push_back({path, bytes});
        addReadFiles(assets, json::parse(bytes), b, seen);
    };
    if (j.is_object()) {
        if (auto inc = j.find("include"); inc != j.end() && inc->is_string())
            add("scenes/" + inc->get<std::string>());
        // Iterating a JSON object gives its values, so nested objects, arrays and strings are
        // searched at any depth.
        for (const json& v : j) addReadFiles(assets, v, b, seen);
    } else if (j.is_array()) {
        for (const json& v : j) addReadFiles(assets, v, b, seen);
    } else if (j.is_string()) {
        // A reference turns into a path by swapping its prefix for a folder: "template:BumbleBee"
        // loses its first 9 characters and becomes "templates/BumbleBee.json". Strings without
        // either prefix add nothing.
        const std::string& s = j.get_ref<const std::string&>();
        for (const auto& [prefix, folder] :
             {std::pair{"template:", "templates/"}, std::pair{"sound:", "sounds/"}})
            if (s.rfind(prefix, 0) == 0) add(folder + s.substr(std::string(prefix).size()) + ".json");
    }
}

void sceneSeeds(const fs::path& assets, const fs::path& out) {
    const fs::path scenes = assets / "scenes";
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(scenes)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        // The path relative to scenes/ with forward slashes, such as "levels/A.json": the form an
        // include takes, so it can go into the wrapper scene below unchanged.
        const std::string rel = fs::relative(e.path(), scenes).generic_string();
        SceneBundle b;
        std::set<std::string> seen;
        if (e.path().parent_path() == scenes) {
            b.top = readBytes(e.path());
        } else {
            // An included file on its own, so its mutations are not drowned in a whole scene.
            b.top = json{{"objects", json::array({json{{"include", rel}}})}}.dump();
        }
        // For an included file this walk starts from the wrapper, whose one include brings the
        // file itself into the bundle, then whatever that file reads.
        addReadFiles(assets, json::parse(b.top), b, seen);
        // Slashes become dashes so that every seed lies directly in one folder: "levels/A.json" is
        // written as "levels-A.json".
        std::string name = rel;
        for (char& c : name)
            if (c == '/') c = '-';
        writeBytes(out / name, b.pack());
    }
}

// Each scenario is a folder, and its name becomes the seed's name because the scripts are all
// called script.jsonl. Entries without a script are passed over.
void scriptSeeds(const fs::path& scenarios, const fs::path& out) {
    for (const fs::directory_entry& e : fs::directory_iterator(scenarios)) {
        const fs::path script = e.path() / "script.jsonl";
        if (fs::is_regular_file(script))
            writeBytes(out / (e.path().filename().string() + ".jsonl"), readBytes(script));
    }
}

// A settings file written by the store itself.
std::string storeFile(const std::vector<std::pair<std::string, int>>& values) {
    qb::fuzz::ScratchDir dir("seed");
    qb::Log log;
    log.setQuiet(true);
    // Declared outside the block so the path outlives the store, which must be gone before the
    // file is read: in WAL mode SQLite can hold committed rows in a side file until a checkpoint,
    // as made when the last connection closes.
    fs::path file;
    {
        qb::Prefs prefs(dir.path(), log, nullptr);
        for (const auto& [k, v] : values) prefs.setInt(k, v);
        prefs.save();
        file = prefs.file();
    }
    return readBytes(file);
}

// A database written by SQLite directly, for shapes the store never writes.
std::string sqliteFile(const char* sql) {
    qb::fuzz::ScratchDir dir("seed");
    const fs::path file = dir.path() / "db.sqlite";
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
    // Closed before the read, with each statement already committed by itself unless the SQL opens
    // a transaction. The bytes are copied out before the scratch folder is removed on return.
    sqlite3_close(db);
    return readBytes(file);
}

void prefsSeeds(const fs::path& out) {
    writeBytes(out / "empty.sqlite", storeFile({}));
    writeBytes(out / "few.sqlite",
               storeFile({{"unlocklevel", 3}, {"sound", 1}, {"low", INT_MIN}, {"high", INT_MAX}}));
    std::vector<std::pair<std::string, int>> many;
    // Key lengths vary with 0 to 30 padding characters, and values run from -500 to 14263. For i =
    // 8 the key is "key8" and five x's, with the value 8 * 37 - 500 = -204.
    for (int i = 0; i < 400; ++i)
        many.emplace_back("key" + std::to_string(i) + std::string(i % 7 * 5, 'x'), i * 37 - 500);
    const std::string manyFile = storeFile(many);
    writeBytes(out / "many.sqlite", manyFile);
    // SQLite pages are at least 512 bytes and a power of two, so half the file ends on a page
    // boundary or mid-page; the extra 100 bytes make the cut fall inside a page either way.
    writeBytes(out / "many-truncated.sqlite", manyFile.substr(0, manyFile.size() / 2 + 100));
    writeBytes(out / "rollback-journal.sqlite",
               sqliteFile("PRAGMA journal_mode=DELETE;"
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                          "INSERT INTO prefs VALUES('unlocklevel', 2), ('music', 0);"));
    // Such a table is stored as a tree ordered by its primary key, a different page layout from an
    // ordinary table's.
    writeBytes(out / "without-rowid.sqlite",
               sqliteFile("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
                          "INSERT INTO prefs VALUES('unlocklevel', 4), ('sound', 1), ('z', -3);"));
    // With no primary key the same key can stand in two rows, here with the values 2 and 5.
    writeBytes(out / "no-primary-key.sqlite",
               sqliteFile("CREATE TABLE prefs(key TEXT, value INTEGER);"
                          "INSERT INTO prefs VALUES('unlocklevel', 2), ('unlocklevel', 5);"));
    // A column declared without a type keeps each value as given, so text, a real, a NULL and
    // 1099511627776 (2 to the power 40, too big for a 32-bit int) sit beside one plain 7.
    writeBytes(out / "damaged-values.sqlite",
               sqliteFile("CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                          "INSERT INTO prefs VALUES('text', 'x'), ('real', 1.5), ('big', 1099511627776),"
                          "('null', NULL), ('fine', 7);"));
    // A valid database that has no prefs table at all.
    writeBytes(out / "other-tables.sqlite",
               sqliteFile("CREATE TABLE scores(id INTEGER PRIMARY KEY, name TEXT);"
                          "INSERT INTO scores(name) VALUES('a'), ('b');"
                          "CREATE INDEX scores_name ON scores(name);"));
    writeBytes(out / "not-a-database.sqlite", "not a database\n");
    writeBytes(out / "player-settings.sqlite", storeFile({{"settings.masterVolume", 250},
                                                          {"settings.frameCap", 45},
                                                          {"settings.vsync", 0},
                                                          {"settings.aimSensitivity", INT_MIN},
                                                          {"settings.key.jump", 44},
                                                          {"settings.pad.fire", INT_MAX},
                                                          {"unlocklevel", 2}}));
}

// Besides the shipped file: an object with no entries, one with a single entry, and one holding a
// number and an array where the settings fuzz input asks for text.
void settingsSeeds(const fs::path& assets, const fs::path& out) {
    writeBytes(out / "shipped.json", readBytes(assets / "settings.json"));
    writeBytes(out / "empty-object.json", "{}");
    writeBytes(out / "one-entry.json", R"({"publisherName": "Quillborn Games"})");
    writeBytes(out / "wrong-kind.json", R"({"storePage": 7, "mainMenuScene": ["MainMenu"]})");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR SCENARIOS_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    // The first failure, a JSON parse error included, ends the run with status 1 and leaves the
    // seeds already written in place; a wrong argument count gives 2.
    try {
        const fs::path out = argv[3];
        sceneSeeds(argv[1], out / "scene");
        scriptSeeds(argv[2], out / "script");
        prefsSeeds(out / "prefs");
        settingsSeeds(argv[1], out / "settings");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qb-fuzz-seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
