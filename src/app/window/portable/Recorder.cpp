/*
 * Turns each input event into one JSON object on a line of its own. Every public event method
 * starts from line(), which stamps the time or the frame, adds its fields and hands the result to
 * write(). Axis changes are filtered first against the last value written for that axis; the other
 * events are written each time. Once a frame number has been set, lines carry it instead of the
 * time, so it must be set before the events of that frame.
 */
#include "app/window/portable/Recorder.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace qb {

namespace {

// The small slack absorbs floating-point noise, so a time a hair above 500 ms stays 0.5 instead of
// becoming 0.501; 1.2341 becomes 1.235.
double ceilMillis(double t) {
    return std::ceil(t * 1000 - 1e-6) / 1000;
}
// Three decimals: more than a stick's resolution, and the lines stay readable.
double roundValue(float v) {
    return std::round(static_cast<double>(v) * 1000) / 1000;
}

}  // namespace

Recorder::Recorder(const std::filesystem::path& file) : file_(file, std::ios::trunc), out_(&file_) {
    if (!file_) throw std::runtime_error("--record: cannot write " + file.string());
}

void Recorder::axis(const std::string& name, float value, double t) {
    auto it = std::find_if(axes_.begin(), axes_.end(), [&](const Written& w) { return w.axis == name; });
    // An axis not written yet counts as resting at 0, so a first reading of 0 writes nothing.
    const float last = it == axes_.end() ? 0.0f : it->value;
    const bool settled = (value == 0 || std::fabs(value) == 1) && value != last;
    // By frame, a replay must meet every value exactly.
    const bool exact = frame_ >= 0;
    // The comparison is with the last value written, not the last one seen, so slow drift adds up:
    // after 0.5, 0.53 is skipped but 0.56 is written. From 0.97 to 1 is written despite the small
    // step, because it reaches an end.
    if (exact ? value == last : !settled && std::fabs(value - last) <= kAxisStep) return;
    if (it == axes_.end())
        axes_.push_back({name, value});
    else
        it->value = value;
    nlohmann::ordered_json l = line(t);
    l["do"] = "axis";
    l["name"] = name;
    l["value"] = exact ? static_cast<double>(value) : roundValue(value);
    write(l);
}

void Recorder::press(std::string_view object, double t) {
    nlohmann::ordered_json l = line(t);
    l["do"] = "press";
    l["obj"] = std::string(object);
    write(l);
}

void Recorder::key(std::string_view name, bool down, double t) {
    upOrDown("key", name, down, t);
}

void Recorder::pad(std::string_view name, bool down, double t) {
    upOrDown("pad", name, down, t);
}

void Recorder::upOrDown(const char* command, std::string_view name, bool down, double t) {
    nlohmann::ordered_json l = line(t);
    l["do"] = command;
    l["name"] = std::string(name);
    l["action"] = down ? "down" : "up";
    write(l);
}

std::string Recorder::scriptName(const SceneObject& obj) {
    // A name shared by several objects would be ambiguous in the script, so the path is used then.
    return obj.scene().findAllNamed(obj.name()).size() == 1 ? obj.name() : obj.path();
}

void Recorder::command(const nlohmann::json& body, double t) {
    nlohmann::ordered_json l = line(t);
    // The body's own stamp is left out, since line() has already put in the moment the command
    // really ran.
    for (auto it = body.begin(); it != body.end(); ++it)
        if (it.key() != "at" && it.key() != "frame") l[it.key()] = *it;
    write(l);
}

nlohmann::ordered_json Recorder::line(double t) const {
    if (frame_ >= 0) return {{"frame", frame_}};
    return {{"at", ceilMillis(t)}};
}

namespace {

void addCall(nlohmann::ordered_json& l, std::string_view objectPath, const char* type, const char* op) {
    l["do"] = "call";
    // For a path "A/B" and type "Toggle" the target reads "@A/B#Toggle".
    l["target"] = "@" + std::string(objectPath) + "#" + type;
    l["op"] = op;
    l["args"] = nlohmann::ordered_json::array();
}

}  // namespace

void Recorder::toggle(std::string_view objectPath, double t) {
    nlohmann::ordered_json l = line(t);
    addCall(l, objectPath, "Toggle", "toggle");
    write(l);
}

void Recorder::hold(std::string_view objectPath, bool down, double t) {
    nlohmann::ordered_json l = line(t);
    addCall(l, objectPath, "Button", down ? "hold" : "release");
    write(l);
}

// dump() without an indent stays on one line and escapes line breaks inside strings, so one event
// is exactly one line.
void Recorder::write(const nlohmann::ordered_json& body) {
    *out_ << body.dump() << '\n';
    out_->flush();
}

}  // namespace qb
