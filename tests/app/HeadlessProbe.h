/*
 * Gives scripts a component to call by operation name, with describe() tying each name to a
 * method. One group of operations ends in show(), which puts its result on the display text; the
 * others hand their argument straight to an engine service such as the log, analytics, scenes or
 * ads. The probe has to be registered before a scene that uses it is loaded, and display must be
 * set before an operation shows anything.
 */
#pragma once
// A component for headless tests: its operations take every argument kind a script can pass and
// show what they were given on a text, so a script's effects can be read off the trace.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"

namespace qb::test {

class HeadlessProbe : public Component {
public:
    static void describe(TypeInfo<HeadlessProbe>& t) {
        t.field("display", &HeadlessProbe::display);
        // The order and parameter types here appear in the error for an unknown operation, which
        // HeadlessRunnerTest compares word for word. Adding, moving or renaming an operation means
        // changing that text too.
        t.op("show", &HeadlessProbe::show);
        t.op("add", &HeadlessProbe::add);
        t.op("mix", &HeadlessProbe::mix);
        t.op("where", &HeadlessProbe::where);
        t.op("showAxis", &HeadlessProbe::showAxis);
        t.op("countdown", &HeadlessProbe::countdown);
        t.op("design", &HeadlessProbe::design);
        t.op("say", &HeadlessProbe::say);
        t.op("quitGame", &HeadlessProbe::quitGame);
        t.op("load", &HeadlessProbe::load);
        t.op("fail", &HeadlessProbe::fail);
        t.op("startAds", &HeadlessProbe::startAds);
        t.op("showVideo", &HeadlessProbe::showVideo);
    }

    void show(const std::string& s) { display->setText(s); }
    // The sum carries over between calls: add(2) and then add(3) show "total 2" and "total 5".
    void add(int n) {
        total += n;
        show("total " + std::to_string(total));
    }
    void mix(int i, float f, bool b, const std::string& s) {
        // mix(3, 1.5, true, "x") shows "3 1.50 true x"; the fixed two decimals keep the text easy
        // to match.
        show(std::to_string(i) + " " + format("%.2f", f) + (b ? " true " : " false ") + s);
    }
    void where(SceneObject* o) {
        // A null reference is a valid argument and shows a word of its own.
        if (!o) return show("nobody");
        Vec3 p = o->position();
        show(o->name() + format(" %.2f", p.x) + format(" %.2f", p.y) + format(" %.2f", p.z));
    }
    void showAxis(const std::string& name) { show(name + format(" %.2f", engine().input().axis(name))); }
    // Shows n, n-1, ... 1, one scaled second apart.
    Sequence countdown(int n) {
        // The wait also follows the last number, so countdown(3) runs for three seconds in all and
        // leaves "1" on the text. Zero or less shows nothing.
        for (int i = n; i > 0; --i) {
            show(std::to_string(i));
            co_await seconds(1);
        }
    }
    void design(const std::string& value) { engine().analytics().designEvent(value); }
    void say(const std::string& line) { engine().log().write(line); }
    void quitGame() { engine().quit(); }
    void load(const std::string& scene) { engine().scenes().loadScene(scene); }
    // The runner turns this into exit code 1 and a message that names the frame.
    void fail() { throw std::runtime_error("the probe failed on purpose"); }
    void startAds() { engine().ads().initialize(true); }
    void showVideo(int placement) { engine().ads().showRewardedVideo(placement); }

    Text* display = nullptr;
    int total = 0;

private:
    static std::string format(const char* f, float v) {
        // A result longer than 31 characters is cut to fit and still terminated.
        char buf[32];
        std::snprintf(buf, sizeof buf, f, v);
        return buf;
    }
};

// Registers the probe once per test run.
inline void registerHeadlessProbe() {
    // The static's initialiser runs once, so each fixture can call this without adding the type
    // again.
    static const bool done = [] {
        registry().add<HeadlessProbe>("HeadlessProbe");
        return true;
    }();
    (void)done;
}

}  // namespace qb::test
