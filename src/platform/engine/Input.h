#pragma once
// Virtual input: named axes and buttons that fronts, the on-screen joysticks and scripts feed.
// Game code resolves a name to an id once and reads by id every frame.
#include <string>
#include <string_view>
#include <vector>

namespace qb {

class Input {
public:
    using Id = int;
    Id axisId(std::string_view name);
    float axis(Id id) const { return axes_[id].value; }
    float axis(std::string_view name) { return axis(axisId(name)); }
    void setAxis(Id id, float value) { axes_[id].value = value; }
    void setAxis(std::string_view name, float value) { setAxis(axisId(name), value); }

    Id keyId(std::string_view name);
    bool key(Id id) const { return keys_[id].held; }
    // True in the frame the key went down.
    bool keyDown(Id id) const { return keys_[id].down; }
    // True in the frame the key went up.
    bool keyUp(Id id) const { return keys_[id].up; }
    void setKey(Id id, bool held);
    void setKey(std::string_view name, bool held) { setKey(keyId(name), held); }
    // Clears per-frame edges; called by the engine at the end of a frame.
    void endFrame();
    void clearAll();

private:
    struct Axis {
        std::string name;
        float value = 0;
    };
    struct Key {
        std::string name;
        bool held = false, down = false, up = false;
    };
    std::vector<Axis> axes_;
    std::vector<Key> keys_;
};

}  // namespace qb
