#pragma once
// The headless script's commands, one small handler each: a new command is one row in the table in
// ScriptCommands.cpp, its fields and its handler.
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

namespace qb {

class Engine;

struct ScriptCommand {
    enum class Kind { String, Number, Integer, Boolean, Array };
    struct Field {
        const char* name;
        Kind kind;
        bool required;
    };
    const char* name;
    std::span<const Field> fields;
    // Checks beyond the fields' kinds, on a line whose fields have them; returns the problem or "".
    // May be null.
    std::string (*check)(const nlohmann::json& line);
    // Acts on the engine; `where` ("file:line") prefixes every error it reports.
    void (*run)(const nlohmann::json& line, const std::string& where, Engine& engine);
};

const ScriptCommand* findScriptCommand(std::string_view name);
// "call, prefs, ..." for messages.
std::string scriptCommandNames();

}  // namespace qb
