/*
 * Keeps one fixed table of rows, each tying a key or pad button to an axis direction, a virtual
 * key or a list of on-screen buttons, with the changing state in lists parallel to it: current
 * names, held flags and links to the same key's next row. Rebinding changes names only, so a row's
 * index and its action stay put. Held rows, sticks and on-screen controls each feed a part of an
 * axis, and refresh() settles the one value the engine gets and reports changes. Actions, their
 * ids and the help all derive from the same table.
 */
#include "app/window/portable/InputBindings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"

namespace qb {

namespace {

using Device = InputBindings::Device;

// The on-screen buttons of each action, in the panels that show them: wolf controls, turret stance,
// helicopter controls.
constexpr const char* kJump = "jumpButton";
constexpr const char* kAttack = "attackButton";
// The names are tried in order and the first button that answers is pressed, so a single key
// serves both buttons.
constexpr const char* kTurret = "turretButton turretExitButton";
constexpr const char* kFire = "shootButton turretFireButton heliGunButton";
// Escape and the pad's start pause in play; paused, they close the controls help or the settings if
// either shows, else resume. F1 opens and closes the help: from the pause panel, or in play by the HUD's help
// button, which pauses first.
constexpr const char* kPause = InputBindings::kPauseButton;
constexpr const char* kBack = "controlsHelpCloseButton settingsCloseButton pauseResumeButton";
constexpr const char* kHelp = "controlsHelpCloseButton controlsButton helpButton";

// clang-format off
constexpr InputBindings::Binding kDefaults[] = {
    {Device::Keyboard, "W",      "Vertical",   1,  nullptr,  nullptr},
    {Device::Keyboard, "Up",     "Vertical",   1,  nullptr,  nullptr},
    {Device::Keyboard, "S",      "Vertical",   -1, nullptr,  nullptr},
    {Device::Keyboard, "Down",   "Vertical",   -1, nullptr,  nullptr},
    {Device::Keyboard, "D",      "Horizontal", 1,  nullptr,  nullptr},
    {Device::Keyboard, "Right",  "Horizontal", 1,  nullptr,  nullptr},
    {Device::Keyboard, "A",      "Horizontal", -1, nullptr,  nullptr},
    {Device::Keyboard, "Left",   "Horizontal", -1, nullptr,  nullptr},
    {Device::Keyboard, "I",      "V1",         1,  nullptr,  nullptr},
    {Device::Keyboard, "K",      "V1",         -1, nullptr,  nullptr},
    {Device::Keyboard, "L",      "H1",         1,  nullptr,  nullptr},
    {Device::Keyboard, "J",      "H1",         -1, nullptr,  nullptr},
    {Device::Keyboard, "Space",  nullptr,      0,  "Jump",   nullptr},
    {Device::Keyboard, "Space",  nullptr,      0,  nullptr,  kJump},
    {Device::Keyboard, "E",      nullptr,      0,  "Attack", nullptr},
    {Device::Keyboard, "E",      nullptr,      0,  nullptr,  kAttack},
    {Device::Keyboard, "T",      nullptr,      0,  "Turret", nullptr},
    {Device::Keyboard, "T",      nullptr,      0,  nullptr,  kTurret},
    {Device::Keyboard, "F",      nullptr,      0,  "Fire",   nullptr},
    {Device::Keyboard, "F",      nullptr,      0,  nullptr,  kFire},
    {Device::Keyboard, "Escape", nullptr,      0,  nullptr,  kPause},
    {Device::Keyboard, "Escape", nullptr,      0,  nullptr,  kBack},
    {Device::Keyboard, "F1",     nullptr,      0,  nullptr,  kHelp},
    {Device::Gamepad,  "dpup",         "Vertical",   1,  nullptr,  nullptr},
    {Device::Gamepad,  "dpdown",       "Vertical",   -1, nullptr,  nullptr},
    {Device::Gamepad,  "dpright",      "Horizontal", 1,  nullptr,  nullptr},
    {Device::Gamepad,  "dpleft",       "Horizontal", -1, nullptr,  nullptr},
    {Device::Gamepad,  "a",            nullptr,      0,  "Jump",   nullptr},
    {Device::Gamepad,  "a",            nullptr,      0,  nullptr,  kJump},
    {Device::Gamepad,  "x",            nullptr,      0,  "Attack", nullptr},
    {Device::Gamepad,  "x",            nullptr,      0,  nullptr,  kAttack},
    {Device::Gamepad,  "y",            nullptr,      0,  "Turret", nullptr},
    {Device::Gamepad,  "y",            nullptr,      0,  nullptr,  kTurret},
    {Device::Gamepad,  "righttrigger", nullptr,      0,  "Fire",   nullptr},
    {Device::Gamepad,  "righttrigger", nullptr,      0,  nullptr,  kFire},
    {Device::Gamepad,  "start",        nullptr,      0,  nullptr,  kPause},
    {Device::Gamepad,  "start",        nullptr,      0,  nullptr,  kBack},
    {Device::Gamepad,  "back",         nullptr,      0,  nullptr,  kHelp},
};
// clang-format on

// Left stick: the walking and steering axes; right stick: the helicopter's height and turn.
constexpr const char* kStickAxes[InputBindings::kStickCount] = {"Horizontal", "Vertical", "H1", "V1"};
// Each stick axis as the help names its two ways: the way of +1, the way of -1.
constexpr const char* kStickWays[InputBindings::kStickCount][2] = {{"left stick right", "left stick left"},
                                                                   {"left stick up", "left stick down"},
                                                                   {"right stick right", "right stick left"},
                                                                   {"right stick up", "right stick down"}};

// What the help calls each action: an axis and its direction ("Vertical+"), a virtual key or a button
// list. An action missing here shows as it is named.
struct Label {
    // What an entry is looked up by: an action's name in kLabels, a pad button's name in
    // kPadNames.
    const char* action;
    const char* text;
};
// These texts are more than display: idOf() makes each action's id from its label, and rebindings
// are stored under that id. "Turret on / off" is stored as "turretonoff", so rewording it leaves a
// player's rebinding under an id that is no longer read.
constexpr Label kLabels[] = {
    {"Vertical+", "Forward"},
    {"Vertical-", "Back"},
    {"Horizontal+", "Right"},
    {"Horizontal-", "Left"},
    {"V1+", "Helicopter up"},
    {"V1-", "Helicopter down"},
    {"H1+", "Helicopter turn right"},
    {"H1-", "Helicopter turn left"},
    {"Jump", "Jump"},
    {"Attack", "Bite"},
    {"Turret", "Turret on / off"},
    {"Fire", "Fire"},
    {kPause, "Pause / resume"},
    {kHelp, "Controls (this panel)"},
};

// SDL's pad button names, as the pad's face shows them.
constexpr Label kPadNames[] = {
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"start", "Start"},
    {"back", "Back"},
    {"dpup", "D-pad up"},
    {"dpdown", "D-pad down"},
    {"dpleft", "D-pad left"},
    {"dpright", "D-pad right"},
    {"lefttrigger", "Left trigger"},
    {"righttrigger", "Right trigger"},
    {"leftshoulder", "Left bumper"},
    {"rightshoulder", "Right bumper"},
};

std::string shown(const Label* begin, const Label* end, const std::string& name) {
    for (const Label* l = begin; l != end; ++l)
        if (name == l->action) return l->text;
    return name;
}

}  // namespace

std::span<const InputBindings::Binding> InputBindings::defaults() {
    return kDefaults;
}

// Searches the default names, not the current ones, so the answer does not change when the player
// rebinds. The lowest matching row is returned, -1 when there is none.
int InputBindings::find(Device device, std::string_view name) {
    for (size_t i = 0; i < std::size(kDefaults); ++i)
        if (kDefaults[i].device == device && name == kDefaults[i].name) return static_cast<int>(i);
    return -1;
}

void InputBindings::focusChanged(Engine& engine, bool has) {
    if (!engine.windowPolicy().setFocused(has)) return;
    // Pausing goes through the on-screen button, so it does what a press by the player does, and
    // nothing where no such button answers.
    if (Scene* scene = engine.scene())
        if (Button* pause = firstAnswering(*scene, kPauseButton)) pause->press();
}

// Splits the list at single spaces. A name is passed over when the scene has no such object, the
// object has no Button or the button does not answer; null means that none was left.
Button* InputBindings::firstAnswering(Scene& scene, std::string_view names) {
    while (!names.empty()) {
        const size_t space = names.find(' ');
        const std::string_view name = names.substr(0, space);
        names = space == std::string_view::npos ? std::string_view() : names.substr(space + 1);
        SceneObject* obj = scene.find(name);
        Button* button = obj ? obj->getComponent<Button>() : nullptr;
        if (button && button->answers()) return button;
    }
    return nullptr;
}

namespace {

// What the help calls a binding's action: its axis and direction, its virtual key or its buttons.
std::string actionName(const InputBindings::Binding& b) {
    // W's row gives "Vertical+" and S's "Vertical-", while Space's first row gives "Jump". The
    // direction has to be part of the name, or forward and back would become one action.
    return b.axis  ? std::string(b.axis) + (b.direction > 0 ? "+" : "-")
           : b.key ? std::string(b.key)
                   : std::string(b.button ? b.button : "");
}

// Keeps letters and digits only, so "Helicopter turn right" becomes "helicopterturnright". Labels
// that differ just in spaces, signs or case would share an id, and with it a stored rebinding.
std::string idOf(const std::string& label) {
    std::string id;
    for (unsigned char c : label)
        if (std::isalnum(c)) id += static_cast<char>(std::tolower(c));
    return id;
}

// actions and names run in step, and each entry of `of` is an index into both.
struct Grouping {
    std::vector<InputBindings::Action> actions;
    std::vector<std::string> names;  // the action names, by action
    std::vector<int> of;             // per row
};

const Grouping& grouping() {
    // Built once, on first use, from the default table alone, so action numbers hold for the whole
    // run whatever the player rebinds.
    static const Grouping g = [] {
        Grouping g;
        for (size_t i = 0; i < std::size(kDefaults); ++i) {
            const InputBindings::Binding& b = kDefaults[i];
            const int first = InputBindings::find(b.device, b.name);
            // A key's later rows join the action of its first, so both rows of Space belong to
            // "Jump" and are rebound together. The first row has a lower index, so its entry in
            // `of` is already there. Rows of different keys meet by name instead: W, Up and the
            // pad's dpup all give "Vertical+".
            if (first != static_cast<int>(i)) {
                g.of.push_back(g.of[first]);
                continue;
            }
            const std::string name = actionName(b);
            auto at = std::find(g.names.begin(), g.names.end(), name);
            if (at == g.names.end()) {
                g.names.push_back(name);
                const std::string label = shown(std::begin(kLabels), std::end(kLabels), name);
                g.actions.push_back({idOf(label), label});
                // push_back() may have moved the names, so the iterator from the search cannot be
                // used any more.
                at = g.names.end() - 1;
            }
            g.of.push_back(static_cast<int>(at - g.names.begin()));
        }
        return g;
    }();
    return g;
}

// A list written "W, Up" names that one already: a key's later rows repeat it.
bool lists(const std::string& list, const std::string& name) {
    // Compares whole entries, so "D" is not found in "S, Down". The min() turns a missing comma
    // into the end of the list, and the step of two then carries `at` past it and ends the loop.
    for (size_t at = 0; at <= list.size();) {
        const size_t comma = std::min(list.find(", ", at), list.size());
        if (list.compare(at, comma - at, name) == 0) return true;
        at = comma + 2;
    }
    return false;
}

void addTo(std::string& list, const std::string& name) {
    if (!lists(list, name)) list += (list.empty() ? "" : ", ") + name;
}

std::vector<std::string> defaultNames() {
    std::vector<std::string> names;
    for (const InputBindings::Binding& b : kDefaults) names.emplace_back(b.name);
    return names;
}

}  // namespace

const std::vector<InputBindings::Action>& InputBindings::actions() {
    return grouping().actions;
}

// The index must be a row of the table; it is not checked.
int InputBindings::actionOf(int binding) {
    return grouping().of[binding];
}

InputBindings::HelpColumns InputBindings::help() {
    static const std::vector<std::string> names = defaultNames();
    return helpOf(names);
}

InputBindings::HelpColumns InputBindings::currentHelp() const {
    return helpOf(names_);
}

// Covers the table's rows only, so the sticks, which cannot be rebound, are not among the names.
// By default Forward gives "W, Up" for the keyboard and "D-pad up" for the pad.
std::string InputBindings::boundNames(int action, Device device) const {
    std::string list;
    for (size_t i = 0; i < names_.size(); ++i) {
        if (kDefaults[i].device != device || actionOf(static_cast<int>(i)) != action || names_[i].empty())
            continue;
        const std::string shownName = device == Device::Keyboard
                                          ? names_[i]
                                          : shown(std::begin(kPadNames), std::end(kPadNames), names_[i]);
        addTo(list, shownName);
    }
    return list.empty() ? "-" : list;
}

void InputBindings::reset() {
    // Held rows are let go while the old names still apply; afterwards the key's release could
    // lead to other rows and leave these held.
    releaseAll();
    names_ = defaultNames();
    chain();
}

// Gives the action one key in place of all it had on that device. Forward starts with W and Up;
// bound to Z, its W row becomes Z and its Up row is emptied. An empty name leaves the action
// without a key there.
void InputBindings::rebind(int action, Device device, std::string_view name) {
    releaseAll();
    auto own = [&](size_t i) {
        return kDefaults[i].device == device && actionOf(static_cast<int>(i)) == action;
    };
    // The rows that take the new name: those of the action's first key now or, when an earlier
    // choice left it none, those of its first key by default.
    std::string keep;
    bool byDefault = false;
    for (size_t i = 0; i < names_.size() && keep.empty(); ++i)
        if (own(i) && !names_[i].empty()) keep = names_[i];
    // Needed once another action has taken the key: if Jump is bound to Z after Forward was,
    // Forward has no name left, and its default W picks the row that takes the next one.
    for (size_t i = 0; i < names_.size() && keep.empty(); ++i)
        if (own(i)) {
            keep = kDefaults[i].name;
            byDefault = true;
        }
    for (size_t i = 0; i < names_.size(); ++i) {
        if (own(i)) {
            // All rows of the kept key take the new name, so Jump's virtual key and its on-screen
            // button move from Space together.
            const bool takes = byDefault ? keep == kDefaults[i].name : keep == names_[i];
            names_[i] = takes ? std::string(name) : std::string();
        } else if (!name.empty() && kDefaults[i].device == device && names_[i] == name) {
            // A name serves one action per device, so the action that had it loses it.
            names_[i].clear();
        }
    }
    // The links follow equal names, so they are stale after any change of names.
    chain();
}

// The names must run parallel to the table, one for each row, empty where a row has no key.
InputBindings::HelpColumns InputBindings::helpOf(std::span<const std::string> names) {
    struct Line {
        std::string keys, pad;
    };
    const Grouping& g = grouping();
    std::vector<Line> lines(g.actions.size());
    // An axis's stick comes first among the pad's ways to it.
    for (size_t a = 0; a < g.names.size(); ++a)
        for (int st = 0; st < kStickCount; ++st)
            for (const char* way : {"+", "-"})
                if (g.names[a] == std::string(kStickAxes[st]) + way)
                    addTo(lines[a].pad, kStickWays[st][way[0] == '+' ? 0 : 1]);
    // Rows are gathered by action, and addTo() drops repeats, so Space's two rows show as one
    // "Space".
    for (size_t i = 0; i < std::size(kDefaults); ++i) {
        if (names[i].empty()) continue;
        Line& line = lines[g.of[i]];
        if (kDefaults[i].device == Device::Keyboard)
            addTo(line.keys, names[i]);
        else
            addTo(line.pad, shown(std::begin(kPadNames), std::end(kPadNames), names[i]));
    }
    HelpColumns help;
    // Adds a line to all three columns at once, with "-" for an empty cell: a column short of a
    // line would show its later keys beside the wrong actions.
    auto row = [&](const std::string& action, const std::string& keys, const std::string& pad) {
        help.actions += action + "\n";
        help.keyboard += (keys.empty() ? "-" : keys) + "\n";
        help.gamepad += (pad.empty() ? "-" : pad) + "\n";
    };
    for (size_t a = 0; a < lines.size(); ++a) row(g.actions[a].label, lines[a].keys, lines[a].pad);
    row("Full screen", std::string(kFullscreenKey) + ", Alt+Enter", "");
    row("Screenshot", kScreenshotKey, "");
    // Takes off the last line break; the fixed rows above make sure that each column has one.
    for (std::string* column : {&help.actions, &help.keyboard, &help.gamepad}) column->pop_back();
    return help;
}

float InputBindings::deadZone(float raw) {
    const float a = std::min(std::fabs(raw), 1.0f);
    if (a <= kDeadZone) return 0;
    // Stretches what lies beyond the dead zone over the full range, so the axis starts from 0 at
    // its edge instead of jumping, and still reaches 1. Were the dead zone 0.2, a raw -0.6 would
    // give 0.4 / 0.8 with the sign put back, -0.5.
    return std::copysign((a - kDeadZone) / (1 - kDeadZone), raw);
}

InputBindings::InputBindings(Input& input) : input_(input) {
    // Ids are resolved once per row, with -1 where the row has no axis or no virtual key.
    for (const Binding& b : kDefaults) {
        axisOf_.push_back(b.axis ? axisIndex(b.axis) : -1);
        keyOf_.push_back(b.key ? input_.keyId(b.key) : -1);
    }
    held_.assign(std::size(kDefaults), false);
    names_ = defaultNames();
    chain();
    // Comes after the rows, so a stick finds the entry they made for its axis, and keys and stick
    // meet in one Axis.
    for (int s = 0; s < kStickCount; ++s) stickAxis_[s] = axisIndex(kStickAxes[s]);
}

// Links each row to the next one of the same device and name, -1 at the end. Links only lead to
// higher rows, so following them always ends. Empty names are left out, or the rows without a key
// would form a chain of their own.
void InputBindings::chain() {
    next_.assign(names_.size(), -1);
    for (size_t i = 0; i < names_.size(); ++i)
        for (size_t j = i + 1; !names_[i].empty() && j < names_.size(); ++j)
            if (kDefaults[j].device == kDefaults[i].device && names_[j] == names_[i]) {
                next_[i] = static_cast<int>(j);
                break;
            }
}

// Hands out an index rather than a reference, because a later push_back() may move the axes.
int InputBindings::axisIndex(const char* name) {
    for (size_t i = 0; i < axes_.size(); ++i)
        if (axes_[i].name == name) return static_cast<int>(i);
    axes_.push_back({name, input_.axisId(name)});
    return static_cast<int>(axes_.size()) - 1;
}

const char* InputBindings::setHeld(int binding, bool held) {
    // A repeat must stop here: counted again below, it would leave the axis held after its keys
    // came up.
    if (binding < 0 || binding >= static_cast<int>(held_.size()) || held_[binding] == held) return nullptr;
    held_[binding] = held;
    const Binding& b = kDefaults[binding];
    if (axisOf_[binding] >= 0) {
        // plus and minus count the held keys of each direction. With W and Up both down plus is 2,
        // and letting go of one leaves 1, so the axis stays at 1.
        Axis& axis = axes_[axisOf_[binding]];
        (b.direction > 0 ? axis.plus : axis.minus) += held ? 1 : -1;
        refresh(axis);
    }
    if (keyOf_[binding] >= 0) {
        input_.setKey(keyOf_[binding], held);
        if (onKeyChanged) onKeyChanged(b.key, held);
    }
    // A release returns null as well, so a caller that has to let go of buttons reads their names
    // from defaults().
    return held ? b.button : nullptr;
}

void InputBindings::setStick(Stick stick, float raw) {
    Axis& axis = axes_[stickAxis_[static_cast<int>(stick)]];
    axis.stick = deadZone(raw);
    refresh(axis);
}

// Goes through the ordinary setters, so the counts return to zero and the callbacks hear of each
// change. The on-screen part stays until setOnScreen() next changes it.
void InputBindings::releaseAll() {
    for (size_t i = 0; i < held_.size(); ++i) setHeld(static_cast<int>(i), false);
    for (int s = 0; s < kStickCount; ++s) setStick(static_cast<Stick>(s), 0);
}

bool InputBindings::drives(Input::Id axis) const {
    return std::any_of(axes_.begin(), axes_.end(), [axis](const Axis& a) { return a.id == axis; });
}

void InputBindings::setOnScreen(std::span<const Reading> readings) {
    for (Axis& axis : axes_) {
        // The reading furthest from zero wins, so 0.4 and -0.7 give -0.7. An axis without a
        // reading gets 0, which lets go of its last on-screen value.
        float value = 0;
        for (const Reading& r : readings)
            if (r.axis == axis.id && std::fabs(r.value) > std::fabs(value)) value = r.value;
        // A held stick may have written its own value over the combined one since the last step.
        if (value != axis.onScreen || value != 0) {
            axis.onScreen = value;
            refresh(axis, true);
        }
    }
}

void InputBindings::refresh(Axis& axis, bool restore) {
    // Keys of opposite directions cancel out. The stick and the on-screen value then replace the
    // result only when they are further from zero: W and S together with a stick at 0.3 give 0.3,
    // while W alone against a stick at -1 stays 1.
    float value = static_cast<float>((axis.plus > 0) - (axis.minus > 0));
    for (float v : {axis.stick, axis.onScreen})
        if (std::fabs(v) > std::fabs(value)) value = std::clamp(v, -1.0f, 1.0f);
    const bool changed = value != axis.value;
    // With restore, the engine's axis is written again when something else has changed it, but the
    // callback stays silent because the value here is the same.
    if (changed || (restore && input_.axis(axis.id) != value)) input_.setAxis(axis.id, value);
    if (!changed) return;
    axis.value = value;
    if (onAxisChanged) onAxisChanged(axis.name, value);
}

}  // namespace qb
