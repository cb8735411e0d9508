#pragma once
// The animation controller's authored parameters and layers resolved to indices once, so that each
// frame compares numbers only. Building checks the authoring and names the first fault by its field.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/AnimatorLayer.h"
#include "platform/engine/animation/AnimatorParameter.h"

namespace qb {

class Animation;

class AnimatorGraph {
public:
    using Test = AnimatorLayer::Condition::Test;
    static constexpr int kAny = -1;   // a transition from any state
    static constexpr int kNone = -1;  // a transition without a trigger

    struct Condition {
        int param;
        Test test;
        float value;
    };
    struct Transition {
        int from;
        int to;
        int trigger;
        size_t firstCondition;  // into conditions()
        size_t conditionCount;
        bool exitTime;
    };
    struct Layer {
        int entry;
        std::vector<Transition> transitions;
    };
    struct Fault {
        std::string field;  // "layers[0].transitions[2].to"
        std::string what;
    };

    // `clips` is the Animation on the same object that states' clips come from, or null.
    std::optional<Fault> build(const std::vector<AnimatorParameter>& params,
                               const std::vector<AnimatorLayer>& layers, const Animation* clips);

    // Index of the authored parameter of that name, or -1.
    static int find(const std::vector<AnimatorParameter>& params, std::string_view name);
    // Index of the state of that name in the layer, or -1.
    static int find(const AnimatorLayer& layer, std::string_view name);

    const std::vector<Layer>& layers() const { return layers_; }
    const Condition& condition(size_t i) const { return conditions_[i]; }

private:
    std::vector<Layer> layers_;
    std::vector<Condition> conditions_;
};

}  // namespace qb
