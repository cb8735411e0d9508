#include "app/window/Renderer.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "app/window/portable/ShapeMesh.h"
#include "app/window/portable/WeaponEffects.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Frustum.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/RenderList.h"

namespace qb {

namespace {

// GLSL ES 3.00 takes these bodies under "#version 300 es" with a default float precision.
constexpr const char* kVersion = "#version 330 core\n";

// Lit per vertex: shapes are flat-faced or finely divided, so per-pixel lighting would buy nothing
// for its cost on a software renderer. Fog runs on view depth, which interpolates exactly; only
// its clamp waits for the pixel, so a ground plane larger than the view still fogs right.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCap;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iHalf;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uFog;
uniform float uTranslucent;
out vec3 vColor;
out float vAlpha;
out float vFog;
void main() {
    vec4 local = vec4(aPosition * iHalf.xyz + vec3(0.0, aCap * iHalf.w, 0.0), 1.0);
    vec3 world = vec3(dot(iRow0, local), dot(iRow1, local), dot(iRow2, local));
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * (aNormal / iHalf.xyz));
    float diffuse = max(dot(n, uToLight), 0.0);
    // Brighter from above than below: keeps the shaded sides of boxes apart without a second light.
    vec3 ambient = uAmbient * (0.75 + 0.25 * n.y);
    // See-through shapes are unlit and carry their opacity where solid ones carry the emissive flag.
    float emissive = max(iColor.a, uTranslucent);
    vColor = mix(iColor.rgb * (ambient + uLightColor * diffuse), iColor.rgb, emissive);
    vAlpha = mix(1.0, iColor.a, uTranslucent);
    gl_Position = uViewProjection * vec4(world, 1.0);
    vFog = (gl_Position.w - uFog.x) * uFog.y;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vColor;
in float vAlpha;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    float fog = clamp(vFog, 0.0, 1.0);
    // See-through shapes thin out in the fog as well, so a far shadow never darkens the haze.
    fragColor = vec4(mix(vColor, uFogColor, fog), vAlpha * (1.0 - fog));
}
)";

// The sky: a grid over the whole screen at the far plane, drawn after the shapes so it covers only
// what they left. Its colour is worked out per vertex from the view ray's height; the cells are
// small enough that the gradient shows no seams, and the pixels cost next to nothing.
constexpr int kSkyColumns = 8, kSkyRows = 24;
constexpr const char* kSkyVertex = R"(
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform ivec2 uGrid;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec3 vColor;
out vec3 vRay;
void main() {
    // Six vertices a cell: two triangles, corners picked from the vertex's place in its cell.
    int cell = gl_VertexID / 6, corner = gl_VertexID - cell * 6;
    int cx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 p = vec2(float(cell - (cell / uGrid.x) * uGrid.x + cx) / float(uGrid.x),
                  float(cell / uGrid.x + cy) / float(uGrid.y)) * 2.0 - 1.0;
    vec3 ray = normalize(uForward + p.x * uRight + p.y * uUp);
    float toSun = max(dot(ray, uToSun), 0.0);
    vColor = mix(uHorizon, uZenith, smoothstep(0.0, 0.45, ray.y)) + uSunColor * (pow(toSun, 24.0) * 0.35);
    vRay = ray;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sun's disc is the one thing the sky works out per pixel, too small for the grid's vertices
// to carry; the glow around it is broad enough for them. The disc's edge lies in the fourth decimal
// of a cosine, and uniforms shared with the vertex stage must match its precision: highp here.
constexpr const char* kSkyFragment = R"(
in vec3 vColor;
in highp vec3 vRay;
uniform highp vec3 uToSun;
uniform highp vec3 uSunColor;
out vec4 fragColor;
void main() {
    float disc = smoothstep(0.9994, 0.9997, dot(normalize(vRay), uToSun));
    fragColor = vec4(vColor + uSunColor * disc, 1.0);
}
)";

// The bodies carry no #version line, so kVersion goes in front as the first of two strings. On
// failure the shader is deleted before the throw, and the message holds at most 1023 characters of
// the log.
GLuint compile(GLenum type, const char* body, const char* label) {
    GLuint s = glCreateShader(type);
    const char* parts[] = {kVersion, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("the ") + label + " shader does not build: " + log);
    }
    return s;
}

GLuint program(const char* vertex, const char* fragment, const char* label) {
    GLuint v = compile(GL_VERTEX_SHADER, vertex, label);
    GLuint f = compile(GL_FRAGMENT_SHADER, fragment, label);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL keeps it until the program goes, so from here
    // p is the one name left to free.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("the ") + label + " shaders do not link: " + log);
    }
    return p;
}

void uniform(GLint at, Vec3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}
// Alpha is dropped, and a scale above 1 goes through unclamped, as a light's intensity may.
void uniform(GLint at, Color c, float scale = 1) {
    glUniform3f(at, c.r * scale, c.g * scale, c.b * scale);
}

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as a
// byte offset into that buffer.
const void* offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Scenes without a light are lit by a sun high over the right shoulder of a camera looking along +z.
Vec3 defaultToLight() {
    return -(Quat::euler(50, -30, 0) * Vec3::forward()).normalized();
}

}  // namespace

Renderer::Renderer() {
    lit_ = program(kLitVertex, kLitFragment, "lit");
    litUniforms_ = {glGetUniformLocation(lit_, "uViewProjection"), glGetUniformLocation(lit_, "uToLight"),
                    glGetUniformLocation(lit_, "uLightColor"),     glGetUniformLocation(lit_, "uAmbient"),
                    glGetUniformLocation(lit_, "uFogColor"),       glGetUniformLocation(lit_, "uFog"),
                    glGetUniformLocation(lit_, "uTranslucent")};
    sky_ = program(kSkyVertex, kSkyFragment, "sky");
    skyUniforms_ = {glGetUniformLocation(sky_, "uRight"),   glGetUniformLocation(sky_, "uUp"),
                    glGetUniformLocation(sky_, "uForward"), glGetUniformLocation(sky_, "uZenith"),
                    glGetUniformLocation(sky_, "uHorizon"), glGetUniformLocation(sky_, "uGrid"),
                    glGetUniformLocation(sky_, "uToSun"),   glGetUniformLocation(sky_, "uSunColor")};
    glGenVertexArrays(1, &skyVao_);
    for (int s = 0; s < MeshRenderer::kShapeCount; ++s) {
        const auto shape = static_cast<MeshRenderer::Shape>(s);
        const int levels = ShapeMesh::rounded(shape) ? ShapeMesh::kDetailLevels : 1;
        for (int d = 0; d < levels; ++d) buildShape(ShapeMesh::build(shape, d), shapes_[s][d]);
    }
    buildShape(ShapeMesh::puff(), puff_);
}

Renderer::~Renderer() {
    auto release = [](ShapeBuffers& b) {
        glDeleteVertexArrays(1, &b.vao);
        const GLuint buffers[] = {b.vertices, b.indices, b.instances};
        glDeleteBuffers(3, buffers);
    };
    for (auto& levels : shapes_)
        for (ShapeBuffers& b : levels)
            if (b.vao) release(b);
    release(puff_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteProgram(lit_);
    glDeleteProgram(sky_);
}

void Renderer::buildShape(const ShapeMesh& mesh, ShapeBuffers& b) {
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);

    glGenBuffers(1, &b.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ShapeVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    constexpr GLsizei kVertex = sizeof(ShapeVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertex, offset(offsetof(ShapeVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kVertex, offset(offsetof(ShapeVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, kVertex, offset(offsetof(ShapeVertex, cap)));

    glGenBuffers(1, &b.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    b.indexCount = static_cast<GLsizei>(mesh.indices.size());

    glGenBuffers(1, &b.instances);
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    constexpr GLsizei kInstance = sizeof(ShapeInstance);
    struct Attribute {
        GLuint location;
        GLint size;
        size_t offset;
    };
    const Attribute attributes[] = {
        {3, 4, offsetof(ShapeInstance, model)},
        {4, 4, offsetof(ShapeInstance, model) + 4 * sizeof(float)},
        {5, 4, offsetof(ShapeInstance, model) + 8 * sizeof(float)},
        {6, 3, offsetof(ShapeInstance, normal)},
        {7, 3, offsetof(ShapeInstance, normal) + 3 * sizeof(float)},
        {8, 3, offsetof(ShapeInstance, normal) + 6 * sizeof(float)},
        {9, 4, offsetof(ShapeInstance, half)},
        {10, 4, offsetof(ShapeInstance, color)},
    };
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, kInstance, offset(a.offset));
        glVertexAttribDivisor(a.location, 1);
    }
    glBindVertexArray(0);
}

void Renderer::draw(const Scene& scene, const WeaponEffects& effects, int width, int height) {
    glViewport(0, 0, width, height);
    const Camera* camera = RenderList::activeCamera(scene);
    if (!camera || width <= 0 || height <= 0) {
        const Color sky = Camera::kDefaultClearColor;
        glClearColor(sky.r, sky.g, sky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 viewProjection = camera->projection(aspect) * camera->view();
    const float pixelsPerUnit =
        0.5f * static_cast<float>(height) / std::tan(camera->effectiveFieldOfView() * kDeg2Rad * 0.5f);
    batch_.build(scene, Frustum(viewProjection), camera->object().position(), camera->object().forward(),
                 pixelsPerUnit);
    batch_.addShadows(scene);
    effects.addTo(batch_);

    // The sky covers every pixel the shapes leave: only depth needs clearing.
    const Color horizon = camera->horizonColor;
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Left-handed world, right-handed window: outward-facing triangles come out clockwise on screen.
    glFrontFace(GL_CW);

    const Light* light = RenderList::mainLight(scene);
    const Vec3 toLight = light ? -light->direction() : defaultToLight();
    const Color lightColor = light ? light->color : Light::kDefaultColor;
    glUseProgram(lit_);
    glUniformMatrix4fv(litUniforms_.viewProjection, 1, GL_FALSE, viewProjection.m.data());
    uniform(litUniforms_.toLight, toLight);
    uniform(litUniforms_.lightColor, lightColor, light ? light->intensity : 1);
    uniform(litUniforms_.ambient, light ? light->ambientColor : Light::kDefaultAmbient);
    uniform(litUniforms_.fogColor, horizon);
    const float fogStart = camera->fogStart, fogEnd = camera->effectiveFar();
    glUniform2f(litUniforms_.fog, fogStart, fogEnd > fogStart ? 1.0f / (fogEnd - fogStart) : 0.0f);
    glUniform1f(litUniforms_.translucent, 0);
    drawShapes(false);
    drawSky(*camera, aspect, toLight, lightColor);
    drawTranslucent();

    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
}

void Renderer::drawShapes(bool translucent) {
    for (int s = 0; s < MeshRenderer::kShapeCount; ++s) {
        const auto shape = static_cast<MeshRenderer::Shape>(s);
        if (translucent) {
            const auto& list = batch_.translucent(shape);
            drawInstanced(shape == MeshRenderer::Shape::Sphere ? puff_ : shapes_[s][0], list.data(),
                          list.size());
            continue;
        }
        const ShapeInstance* next = batch_.instances(shape).data();
        for (int d = 0; d < ShapeMesh::kDetailLevels; ++d) {
            const auto count = static_cast<size_t>(batch_.detailCount(shape, d));
            drawInstanced(shapes_[s][d], next, count);
            next += count;
        }
    }
}

void Renderer::drawInstanced(ShapeBuffers& b, const ShapeInstance* instances, size_t count) {
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    // A fresh store each frame lets the driver hand over a new one instead of waiting for the
    // last frame's draw; it grows by half again so a growing city reallocates rarely.
    if (count > b.capacity) b.capacity = count + count / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity * sizeof(ShapeInstance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(ShapeInstance)), instances);
    glBindVertexArray(b.vao);
    glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
}

// After the sky, over everything solid: blended, tested against depth but leaving it alone, so
// overlapping smoke needs no sorting. Shadows lie on the ground a hair above it.
void Renderer::drawTranslucent() {
    glUseProgram(lit_);
    glUniform1f(litUniforms_.translucent, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    drawShapes(true);
    glDisable(GL_BLEND);
}

void Renderer::drawSky(const Camera& camera, float aspect, Vec3 toSun, Color sunColor) {
    const Quat q = camera.object().rotation();
    const float tanHalf = std::tan(camera.effectiveFieldOfView() * kDeg2Rad * 0.5f);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_);
    uniform(skyUniforms_.right, q * Vec3::right() * (tanHalf * aspect));
    uniform(skyUniforms_.up, q * Vec3::up() * tanHalf);
    uniform(skyUniforms_.forward, q * Vec3::forward());
    uniform(skyUniforms_.zenith, camera.clearColor);
    uniform(skyUniforms_.horizon, camera.horizonColor);
    glUniform2i(skyUniforms_.grid, kSkyColumns, kSkyRows);
    uniform(skyUniforms_.toSun, toSun);
    uniform(skyUniforms_.sunColor, sunColor);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
}

}  // namespace qb
