/*
 * Turns each input call into one JSON object with a time in seconds and sends it through write,
 * the one place that touches the stream. Axis input is filtered against the last value written for
 * that name; presses, toggles and holds are written on each call.
 */
#include "app/window/portable/Recorder.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace qb {

namespace {

// The small slack absorbs floating-point noise: 7.0000000001 ms stays 0.007, while 7.1 ms becomes
// 0.008.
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
    // An axis with no line yet counts as 0, so a first value of 0 writes nothing.
    const float last = it == axes_.end() ? 0.0f : it->value;
    const bool settled = (value == 0 || std::fabs(value) == 1) && value != last;
    // The comparison is with the last value written, not the last one seen, so slow drift adds up:
    // from 0, a move to 0.03 is skipped and 0.06 is then written.
    if (!settled && std::fabs(value - last) <= kAxisStep) return;
    if (it == axes_.end())
        axes_.push_back({name, value});
    else
        it->value = value;
    write(nlohmann::ordered_json{
        {"at", ceilMillis(t)}, {"do", "axis"}, {"name", name}, {"value", roundValue(value)}}
              .dump());
}

void Recorder::press(std::string_view object, double t) {
    write(
        nlohmann::ordered_json{{"at", ceilMillis(t)}, {"do", "press"}, {"obj", std::string(object)}}.dump());
}

namespace {

nlohmann::ordered_json callLine(double t, std::string_view objectPath, const char* type, const char* op) {
    return {{"at", ceilMillis(t)},
            {"do", "call"},
            {"target", "@" + std::string(objectPath) + "#" + type},
            {"op", op},
            {"args", nlohmann::ordered_json::array()}};
}

}  // namespace

void Recorder::toggle(std::string_view objectPath, double t) {
    write(callLine(t, objectPath, "Toggle", "toggle").dump());
}

void Recorder::hold(std::string_view objectPath, bool down, double t) {
    write(callLine(t, objectPath, "Button", down ? "hold" : "release").dump());
}

void Recorder::write(const std::string& line) {
    *out_ << line << '\n';
    out_->flush();
}

}  // namespace qb
