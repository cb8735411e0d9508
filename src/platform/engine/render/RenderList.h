#pragma once
// The render components live right now: each joins as it goes live (OnEnable) and leaves as it goes
// off (OnDisable, destruction, its scene unloading), so a front draws a frame without walking the
// hierarchy. The lists span every scene in the process (a scene loading in the background may be
// live beside the running one); a front keeps to its own scene's entries. Game thread only.
#include <vector>

namespace qb {

class BlobShadow;
class Camera;
class Light;
class MeshRenderer;
class Scene;

class RenderList {
public:
    // In no particular order.
    static const std::vector<MeshRenderer*>& meshes() { return meshes_(); }
    // In the order they went live.
    static const std::vector<Camera*>& cameras() { return cameras_(); }
    static const std::vector<Light*>& lights() { return lights_(); }
    static const std::vector<BlobShadow*>& shadows() { return shadows_(); }

    // The camera the scene is seen through: its live camera of the highest depth, among equals the
    // one live the longest; nullptr when it has none.
    static const Camera* activeCamera(const Scene& scene);
    // The scene's first live light, or nullptr.
    static const Light* mainLight(const Scene& scene);

private:
    friend class BlobShadow;
    friend class Camera;
    friend class Light;
    friend class MeshRenderer;
    static void add(MeshRenderer& m);
    static void remove(MeshRenderer& m);
    static void add(Camera& c) { cameras_().push_back(&c); }
    static void remove(Camera& c);
    static void add(Light& l) { lights_().push_back(&l); }
    static void remove(Light& l);
    static void add(BlobShadow& s) { shadows_().push_back(&s); }
    static void remove(BlobShadow& s);

    static std::vector<MeshRenderer*>& meshes_();
    static std::vector<Camera*>& cameras_();
    static std::vector<Light*>& lights_();
    static std::vector<BlobShadow*>& shadows_();
};

}  // namespace qb
