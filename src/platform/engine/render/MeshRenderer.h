#pragma once
// A plain shape drawn at its object, in its colour, lit by the scene's light or, when emissive, shown
// in its colour as it is (lamps, portals, markers). Plain state: the window front draws it.
//
// size is in the object's own units, before its scale; center offsets the shape in the object's own
// space. Box: the edges. Sphere: the diameters (an ellipsoid when they differ). Capsule and cylinder:
// (diameter x, height y, diameter z), a capsule's height including its round ends. Plane: a flat
// size.x by size.z rectangle facing up the object's y axis (size.y is ignored), seen from above only.
// Cone: (base diameter x, height y, base diameter z), its point up the object's y axis.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class MeshRenderer : public Component {
public:
    enum class Shape { Box, Sphere, Capsule, Cylinder, Plane, Cone };
    static constexpr int kShapeCount = 6;

    static void describe(TypeInfo<MeshRenderer>& t);
    ~MeshRenderer() override;

    // A derived type that overrides these calls them too: they keep the render list.
    void OnEnable() override;
    void OnDisable() override;

    Shape shape = Shape::Box;
    Vec3 size = Vec3::one();
    Vec3 center;
    Color color{0.8f, 0.8f, 0.8f, 1};
    bool emissive = false;

private:
    friend class RenderList;
    static constexpr size_t kNotListed = SIZE_MAX;
    size_t listIndex_ = kNotListed;
};

template <>
struct EnumNames<MeshRenderer::Shape> {
    static std::vector<std::string> get() {
        return {"box", "sphere", "capsule", "cylinder", "plane", "cone"};
    }
};

}  // namespace qb
