// The layers' arrows point down: platform never sees the game or the fronts, and the game never sees
// the libraries behind the platform, not even through a platform header it includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSrc = fs::path(QB_TEST_DIR).parent_path() / "src";

struct Include {
    std::string target;  // as written, without the quotes or brackets
    bool quoted = false;
    int line = 0;
    std::string text;
};

const std::vector<Include>& includesOf(const fs::path& file) {
    static std::map<fs::path, std::vector<Include>> cache;
    auto [it, fresh] = cache.try_emplace(file);
    if (!fresh) return it->second;
    static const std::regex re(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_search(line, m, re)) it->second.push_back({m[2], m[1] == "\"", n, line});
    }
    return it->second;
}

// A quoted include names a file under src/ (the include root) or beside the including file.
fs::path resolve(const fs::path& from, const std::string& target) {
    for (const fs::path& p : {kSrc / target, from.parent_path() / target})
        if (fs::exists(p)) return fs::weakly_canonical(p);
    return {};
}

std::vector<fs::path> sourcesUnder(const std::string& layer = "") {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(kSrc / layer))
        if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
            files.push_back(fs::weakly_canonical(e.path()));
    return files;
}

std::string underSrc(const fs::path& p) {
    return fs::relative(p, kSrc).string();
}

std::string lines(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += "  " + x + "\n";
    return s;
}

// Every include that `file` reaches through quoted includes inside src/, each reported with the chain
// of files that leads to it, so a failure shows where to cut.
void walk(const fs::path& file, const std::string& chain, std::set<fs::path>& seen,
          const std::function<void(const std::string&, const Include&)>& visit) {
    if (!seen.insert(file).second) return;
    for (const Include& inc : includesOf(file)) {
        const std::string where = chain + underSrc(file) + ":" + std::to_string(inc.line);
        visit(where, inc);
        if (!inc.quoted) continue;
        if (fs::path next = resolve(file, inc.target); !next.empty()) walk(next, where + " -> ", seen, visit);
    }
}

TEST(Layering, PlatformIncludesNeitherGameNorApp) {
    std::vector<std::string> offences;
    for (const fs::path& file : sourcesUnder("platform"))
        for (const Include& inc : includesOf(file))
            if (inc.target.starts_with("game/") || inc.target.starts_with("app/"))
                offences.push_back(underSrc(file) + ":" + std::to_string(inc.line) + ": " + inc.text);
    EXPECT_TRUE(offences.empty()) << "platform must not include the game or a front:\n" << lines(offences);
}

std::vector<std::string> reached(const std::vector<fs::path>& files, const std::regex& forbidden) {
    std::vector<std::string> offences;
    for (const fs::path& file : files) {
        std::set<fs::path> seen;
        walk(file, "", seen, [&](const std::string& where, const Include& inc) {
            if (std::regex_match(inc.target, forbidden)) offences.push_back(where + ": " + inc.text);
        });
    }
    return offences;
}

const std::regex kBullet(R"(^(bt[A-Z].*\.h|Bullet[A-Za-z]*/.*|LinearMath/.*)$)");

TEST(Layering, GameReachesNoLibraryBehindThePlatform) {
    // SDL, OpenGL, Dear ImGui, Bullet, SQLite and the JSON library.
    static const std::regex library(
        R"(^(SDL.*|GL/.*|GLES.*/.*|imgui.*|bt[A-Z].*\.h|Bullet[A-Za-z]*/.*|LinearMath/.*|sqlite3\.h|nlohmann/.*)$)");
    const std::vector<std::string> offences = reached(sourcesUnder("game"), library);
    EXPECT_TRUE(offences.empty()) << "the game must not see a library behind the platform:\n"
                                  << lines(offences);
}

// Bullet's types stay behind the physics sources: the rest of the engine sees only our own.
TEST(Layering, BulletStaysInsidePhysics) {
    std::vector<fs::path> outside;
    for (const fs::path& file : sourcesUnder())
        if (!underSrc(file).starts_with("platform/engine/physics/")) outside.push_back(file);
    const std::vector<std::string> offences = reached(outside, kBullet);
    EXPECT_TRUE(offences.empty()) << "only the physics sources may see Bullet:\n" << lines(offences);
}

}  // namespace
