/*
 * Maps clips, tracks and keys to their scene file fields and works out a track's value at a given
 * time. One table gives each property its name and width; problem() checks keys against it and
 * sample() copies by it. sample() checks nothing itself, so it needs a track for which problem()
 * returns an empty string.
 */
#include "platform/engine/animation/AnimationClip.h"

#include <algorithm>
#include <array>

#include "platform/engine/EnumTable.h"
#include "platform/engine/Math.h"

namespace qb {

namespace {

using Property = AnimationClip::Property;

// Each property's name in scene files and how many values a key holds for it.
struct PropertyRow {
    Property value;
    const char* name;
    size_t width;
};

// Looked up by the enum's numeric value, so a row out of place would give a property another one's
// width.
constexpr auto kProperties = std::to_array<PropertyRow>({
    {Property::Position, "position", 3},
    {Property::Rotation, "rotation", 3},
    {Property::Scale, "scale", 3},
    {Property::Color, "color", 4},
    {Property::FillAmount, "fillAmount", 1},
    {Property::Active, "active", 1},
});
static_assert(listsEveryValue(kProperties, Property::Active), "a row for each property, in value order");

}  // namespace

void AnimationClip::Key::describe(TypeInfo<Key>& t) {
    t.field("t", &Key::t);
    t.field("value", &Key::value);
}

void AnimationClip::Track::describe(TypeInfo<Track>& t) {
    t.field("path", &Track::path);
    t.field("property", &Track::property);
    t.field("keys", &Track::keys);
}

void AnimationClip::describe(TypeInfo<AnimationClip>& t) {
    t.field("name", &AnimationClip::name);
    t.field("length", &AnimationClip::length);
    t.field("wrap", &AnimationClip::wrap);
    t.field("tracks", &AnimationClip::tracks);
}

std::vector<std::string> EnumNames<AnimationClip::Property>::get() {
    return memberNames(kProperties);
}

size_t AnimationClip::Track::width(Property p) {
    return kProperties[static_cast<size_t>(p)].width;
}

std::string AnimationClip::Track::problem() const {
    if (keys.empty()) return "has no keys";
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].value.size() != width(property))
            return "key " + std::to_string(i) + " has " + std::to_string(keys[i].value.size()) + " values, " +
                   kProperties[static_cast<size_t>(property)].name + " takes " +
                   std::to_string(width(property));
        // Equal times pass and make a jump, since sample() starts from the later of the two keys.
        if (i > 0 && keys[i].t < keys[i - 1].t) return "key " + std::to_string(i) + " goes back in time";
    }
    return {};
}

void AnimationClip::Track::sample(float time, float* out) const {
    size_t n = width(property);
    // Finds the first key strictly later than time. With keys at 0, 0.5 and 1, time 0.5 finds the
    // key at 1, so the blend starts from the key at 0.5 with u = 0.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float v, const Key& k) { return v < k.t; });
    // Active takes the latest key at or before time even between two keys, so it is never blended.
    if (next == keys.begin() || next == keys.end() || property == Property::Active) {
        const Key& k = next == keys.begin() ? keys.front() : *(next - 1);
        std::copy_n(k.value.begin(), n, out);
        return;
    }
    const Key& a = *(next - 1);
    const Key& b = *next;
    // b.t > time >= a.t, so the span is never empty.
    float u = (time - a.t) / (b.t - a.t);
    for (size_t i = 0; i < n; ++i) out[i] = lerp(a.value[i], b.value[i], u);
}

float AnimationClip::duration() const {
    // A length of zero or less counts as not given.
    if (length > 0) return length;
    float last = 0;
    for (const Track& tr : tracks)
        if (!tr.keys.empty()) last = std::max(last, tr.keys.back().t);
    return last;
}

}  // namespace qb
