#pragma once
// An authored clip of the legacy animation player: tracks that drive one property each of the animated
// object or one of its descendants, through keys interpolated linearly. Scene files write
//   {"name": "MiniObjective", "length": 0.5, "wrap": "once",
//    "tracks": [{"path": "", "property": "scale",
//                "keys": [{"t": 0, "value": [0, 0, 1]}, {"t": 0.5, "value": [1, 1, 1]}]}]}
// Values per key: position, rotation (Euler degrees, interpolated per angle, so a key may pass 360),
// scale: 3; color: 4 (r, g, b, a); fillAmount: 1; active: 1 (held from each key to the next, on at 0.5).
// A path names a descendant ("panel/label"); empty is the animated object itself.
#include <string>
#include <vector>

#include "platform/engine/TypeInfo.h"

namespace qb {

struct AnimationClip {
    enum class Property { Position, Rotation, Scale, Color, FillAmount, Active };
    enum class Wrap { Once, Loop };

    struct Key {
        static void describe(TypeInfo<Key>& t);
        float t = 0;  // seconds from the clip's start
        std::vector<float> value;
    };

    struct Track {
        static void describe(TypeInfo<Track>& t);
        static size_t width(Property p);
        // What is wrong with the keys (none, wrong number of values, times going back), or empty.
        std::string problem() const;
        // The value at that time into out (width(property) floats): held before the first key and
        // after the last.
        void sample(float time, float* out) const;

        std::string path;
        Property property = Property::Position;
        std::vector<Key> keys;
    };

    static void describe(TypeInfo<AnimationClip>& t);
    // The authored length, or when none is given the time of the last key.
    float duration() const;

    std::string name;
    float length = 0;
    Wrap wrap = Wrap::Once;
    std::vector<Track> tracks;
};

// From the table of properties and their widths, in AnimationClip.cpp.
template <>
struct EnumNames<AnimationClip::Property> {
    static std::vector<std::string> get();
};

template <>
struct EnumNames<AnimationClip::Wrap> {
    static std::vector<std::string> get() { return {"once", "loop"}; }
};

}  // namespace qb
