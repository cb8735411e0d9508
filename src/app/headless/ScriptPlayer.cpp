/*
 * Reads a script into checked commands and plays them against the engine. Each non-blank line goes
 * through readCommand, and its index is filed under time or frame. Both lists are sorted once
 * after loading; runDue then moves a cursor along each, so a command comes due at most once.
 */
#include "app/headless/ScriptPlayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/headless/ScriptCommands.h"
#include "platform/engine/Engine.h"

namespace qb {

namespace {

using json = nlohmann::json;

const char* kindName(ScriptCommand::Kind k) {
    switch (k) {
        case ScriptCommand::Kind::String:
            return "a string";
        case ScriptCommand::Kind::Number:
            return "a number";
        case ScriptCommand::Kind::Integer:
            return "an integer";
        case ScriptCommand::Kind::Boolean:
            return "true or false";
        case ScriptCommand::Kind::Array:
            return "an array";
    }
    return "?";
}

bool hasKind(const json& v, ScriptCommand::Kind k) {
    switch (k) {
        case ScriptCommand::Kind::String:
            return v.is_string();
        case ScriptCommand::Kind::Number:
            return v.is_number();
        case ScriptCommand::Kind::Integer:
            // The range lets a handler read the value as an int: 2147483648 is refused. So is 1.0,
            // which the parser stores as a floating-point number.
            return v.is_number_integer() && v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
        case ScriptCommand::Kind::Boolean:
            return v.is_boolean();
        case ScriptCommand::Kind::Array:
            return v.is_array();
    }
    return false;
}

// nlohmann's message without its exception tag and line number (a script line is one line).
std::string parseProblem(const json::exception& e) {
    // A syntax error is cut to start at "column 5: ..."; a message without a column, such as a
    // number overflow, loses only its bracketed tag.
    std::string what = e.what();
    if (size_t col = what.find("column "); col != std::string::npos) return what.substr(col);
    size_t tag = what.find("] ");
    return tag == std::string::npos ? what : what.substr(tag + 2);
}

// The problem with one line, or "" when it is a good command (then `out` holds it).
std::string readCommand(std::string_view text, ScriptPlayer::Command& out) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        // Not only syntax: a number too large for a double (1e400) is out_of_range.
        return "not valid JSON (" + parseProblem(e) + ")";
    }
    if (!j.is_object()) return "expected a JSON object, one command a line";
    auto doIt = j.find("do");
    if (doIt == j.end()) return "missing \"do\" (the command)";
    if (!doIt->is_string()) return "\"do\" must be a string";
    const std::string& name = doIt->get_ref<const std::string&>();
    const ScriptCommand* cmd = findScriptCommand(name);
    if (!cmd) return "unknown command \"" + name + "\" (known: " + scriptCommandNames() + ")";

    auto at = j.find("at");
    auto frame = j.find("frame");
    if (at == j.end() && frame == j.end()) return "missing \"at\" (seconds) or \"frame\"";
    if (at != j.end() && frame != j.end()) return "give \"at\" or \"frame\", not both";
    if (at != j.end()) {
        if (!at->is_number() || !(at->get<double>() >= 0) || !std::isfinite(at->get<double>()))
            return "\"at\" must be a number of seconds, 0 or more";
        out.at = at->get<double>();
    } else {
        // The parser stores whole numbers from 0 up as unsigned, so -1 and 2.0 both fail here. The
        // upper bound keeps the conversion to int64_t exact.
        if (!frame->is_number_unsigned() || frame->get<uint64_t>() > INT64_MAX)
            return "\"frame\" must be a whole frame number, 0 or more";
        out.byFrame = true;
        out.frame = frame->get<int64_t>();
    }

    // Unknown keys are refused so that a misspelt optional field, such as "arg" for "args", is
    // reported rather than ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "do" || key == "at" || key == "frame") continue;
        bool known = std::any_of(cmd->fields.begin(), cmd->fields.end(),
                                 [&](const ScriptCommand::Field& f) { return key == f.name; });
        if (!known) return "unknown key \"" + key + "\" for \"" + name + "\"";
    }
    for (const ScriptCommand::Field& f : cmd->fields) {
        auto v = j.find(f.name);
        if (v == j.end()) {
            if (f.required) return "\"" + name + "\" needs \"" + f.name + "\"";
            continue;
        }
        if (!hasKind(*v, f.kind)) return "\"" + std::string(f.name) + "\" must be " + kindName(f.kind);
    }
    // Must come after the loop above: the checks read required fields without testing that they
    // exist or have the right kind.
    if (cmd->check)
        if (std::string problem = cmd->check(j); !problem.empty()) return problem;

    out.command = cmd;
    // `name` and the iterators point into j, so it is moved out only after their last use.
    out.body = std::move(j);
    return "";
}

}  // namespace

ScriptPlayer ScriptPlayer::fromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // Opening a directory can succeed on some platforms, so it is tested for separately; the
    // error_code overload keeps that test from throwing.
    if (!in || std::filesystem::is_directory(file, ec)) throw ScriptError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // Named by its file name: messages and traces stay the same wherever the script lives.
    return fromText(text.str(), file.filename().string());
}

ScriptPlayer ScriptPlayer::fromText(std::string_view text, const std::string& label) {
    ScriptPlayer p;
    size_t lineNo = 0;
    for (size_t start = 0; start < text.size();) {
        // A last line without a newline ends at the end of the text.
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank lines count too, so the number in `where` matches the line in the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        Command c;
        c.where = label + ":" + std::to_string(lineNo);
        // The index is stored before the command is appended, so size() is the position it is
        // about to take.
        if (std::string problem = readCommand(line, c); !problem.empty())
            throw ScriptError(c.where + ": " + problem);
        (c.byFrame ? p.byFrame_ : p.byTime_).push_back(p.commands_.size());
        p.commands_.push_back(std::move(c));
    }
    auto& cmds = p.commands_;
    // Only the indices are sorted. commands_ stays in file order, which runDue relies on.
    std::stable_sort(p.byTime_.begin(), p.byTime_.end(),
                     [&](size_t a, size_t b) { return cmds[a].at < cmds[b].at; });
    std::stable_sort(p.byFrame_.begin(), p.byFrame_.end(),
                     [&](size_t a, size_t b) { return cmds[a].frame < cmds[b].frame; });
    p.due_.reserve(cmds.size());
    return p;
}

void ScriptPlayer::runDue(Engine& engine) {
    const Time& time = engine.time();
    // A command due on a frame boundary runs in that frame, whatever the rounding of summed frame times.
    const double now = time.unscaledTime() + time.unscaledDeltaTime() * 1e-3;
    due_.clear();
    // The cursor moves on before anything runs, so a command that fails or throws is not tried
    // again.
    while (nextByTime_ < byTime_.size() && commands_[byTime_[nextByTime_]].at <= now)
        due_.push_back(byTime_[nextByTime_++]);
    while (nextByFrame_ < byFrame_.size() && commands_[byFrame_[nextByFrame_]].frame <= time.frameCount())
        due_.push_back(byFrame_[nextByFrame_++]);
    if (due_.empty()) return;
    // Indices follow file order, so sorting merges the two lists: 2, 5 by time and 3 by frame run
    // as 2, 3, 5.
    std::sort(due_.begin(), due_.end());
    for (size_t i : due_) {
        const Command& c = commands_[i];
        // The hook may be unset. A ScriptError thrown by a command leaves this loop, and the rest
        // of this frame's commands do not run.
        if (onCommand && onCommand(c)) continue;
        c.command->run(c.body, c.where, engine);
    }
}

}  // namespace qb
