#pragma once
// Draws a scene's mesh renderers through its active camera: one instanced draw per shape, nearest
// first so hidden pixels fail the depth test early, one lit shader (a sun, ambient light brighter
// from above, fog into the horizon), then the sky gradient behind everything, then the see-through
// shapes (blob shadows, smoke) blended over it all. OpenGL 3.3 core,
// keeping to what OpenGL ES 3.0 shares. Without a camera the frame is the sky colour only.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <array>

#include "app/window/portable/SceneBatch.h"
#include "app/window/portable/ShapeMesh.h"
#include "platform/engine/render/MeshRenderer.h"

namespace qb {

class Camera;
class Scene;
class WeaponEffects;

class Renderer {
public:
    // Needs the window's GL context current. Throws std::runtime_error when a shader does not build.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The weapon effects go in after the scene's shapes.
    void draw(const Scene& scene, const WeaponEffects& effects, int width, int height);

private:
    struct ShapeBuffers {
        GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        GLsizei indexCount = 0;
        size_t capacity = 0;  // instances the buffer holds
    };
    void buildShape(const ShapeMesh& mesh, ShapeBuffers& buffers);
    // Hands count instances to the shape's buffers and draws them.
    static void drawInstanced(ShapeBuffers& buffers, const ShapeInstance* instances, size_t count);
    // The solid shapes, or the see-through ones; both share each shape's buffers.
    void drawShapes(bool translucent);
    void drawTranslucent();
    // toSun: unit vector toward the scene's light, whose disc the sky shows.
    void drawSky(const Camera& camera, float aspect, Vec3 toSun, Color sunColor);

    GLuint lit_ = 0, sky_ = 0, skyVao_ = 0;
    struct {
        GLint viewProjection, toLight, lightColor, ambient, fogColor, fog, translucent;
    } litUniforms_{};
    struct {
        GLint right, up, forward, zenith, horizon, grid, toSun, sunColor;
    } skyUniforms_{};
    // Each shape at each detail level; boxes and planes have the first only.
    std::array<std::array<ShapeBuffers, ShapeMesh::kDetailLevels>, MeshRenderer::kShapeCount> shapes_;
    ShapeBuffers puff_;  // see-through balls: smoke
    SceneBatch batch_;
};

}  // namespace qb
