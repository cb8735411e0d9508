/*
 * Splits one byte string into a top scene and a list of path-and-bytes sections, and joins them
 * again. parse() goes from marker line to marker line with nextMarker(), asks isKeptPath() about
 * each path and stores the bytes up to the next marker; pack() writes the same layout back.
 * Parsing does not reject an input: without a marker all of it is the top scene, and a section
 * with a refused path is skipped.
 */
#include "fuzz/inputs/SceneBundle.h"

#include <algorithm>
#include <array>

namespace qb::fuzz {

namespace {

constexpr std::string_view kMarker = "%%% ";
// Enough for a scene, its level files, templates and sounds; more only slows the input down.
constexpr size_t kMaxFiles = 64;
// Counts the folder and the file name too: scenes/a/b/c.json is as deep as a path may go.
constexpr size_t kMaxSteps = 4;

bool isPlainStep(std::string_view s) {
    if (s.empty() || s == "." || s == ".." || s.size() > 64) return false;
    return std::none_of(s.begin(), s.end(),
                        [](unsigned char c) { return c < 0x20 || c == '\\' || c == 0x7f; });
}

bool isKeptPath(std::string_view path) {
    static constexpr std::array<std::string_view, 3> kFolders = {"scenes", "templates", "sounds"};
    size_t steps = 0;
    // With `<=`, a path ending in '/' yields one last empty step, which isPlainStep() refuses; an
    // empty path fails the same way.
    for (size_t start = 0; start <= path.size(); ++steps) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view step = path.substr(start, end - start);
        if (steps == kMaxSteps || !isPlainStep(step)) return false;
        if (steps == 0 && std::find(kFolders.begin(), kFolders.end(), step) == kFolders.end()) return false;
        start = end + 1;
    }
    // A bare "scenes" is a single step and names no file.
    return steps >= 2;
}

// Where the next marker line starts, looking from `from` (the start of a line) on.
size_t nextMarker(std::string_view bytes, size_t from) {
    // Moves from line start to line start, so "%%% " in the middle of a line stays part of the
    // text.
    for (size_t at = from; at < bytes.size();) {
        if (bytes.compare(at, kMarker.size(), kMarker) == 0) return at;
        const size_t lineBreak = bytes.find('\n', at);
        if (lineBreak == std::string_view::npos) break;
        at = lineBreak + 1;
    }
    return std::string_view::npos;
}

}  // namespace

SceneBundle SceneBundle::parse(std::string_view bytes) {
    SceneBundle b;
    // The line break before a marker belongs to the marker, so pack() and parse() round-trip.
    auto before = [&](size_t start, size_t marker) {
        if (marker == std::string_view::npos) return bytes.substr(start);
        // With the marker right at the start there is no line break to take off, and marker - 1 -
        // start would wrap around.
        return marker <= start ? std::string_view() : bytes.substr(start, marker - 1 - start);
    };
    size_t marker = nextMarker(bytes, 0);
    b.top = before(0, marker);
    while (marker != std::string_view::npos) {
        const size_t pathStart = marker + kMarker.size();
        const size_t lineEnd = std::min(bytes.find('\n', pathStart), bytes.size());
        const std::string_view path = bytes.substr(pathStart, lineEnd - pathStart);
        const size_t bodyStart = std::min(lineEnd + 1, bytes.size());
        // Moved on before the path check, so that `continue` reaches the next section instead of
        // repeating this one.
        marker = nextMarker(bytes, bodyStart);
        if (!isKeptPath(path)) continue;
        const std::string_view body = before(bodyStart, marker);
        auto same =
            std::find_if(b.files.begin(), b.files.end(), [&](const File& f) { return f.path == path; });
        if (same != b.files.end()) {
            // Replacing adds no entry, so it still works once kMaxFiles is reached.
            same->bytes = body;
        } else if (b.files.size() < kMaxFiles) {
            b.files.push_back({std::string(path), std::string(body)});
        }
    }
    return b;
}

std::string SceneBundle::pack() const {
    std::string out = top;
    for (const File& f : files) {
        // Added even when the text already ends in a line break: "{}\n" gets a second one, and
        // parse() takes off just that one.
        out += '\n';
        out += kMarker;
        out += f.path;
        out += '\n';
        out += f.bytes;
    }
    return out;
}

}  // namespace qb::fuzz
