#pragma once
// Draws every canvas's widgets with Dear ImGui draw lists, in the canvases' draw order (later on
// top): images as quads in their colour, cut to their fill (horizontal from the left, vertical from
// the bottom, radial as a pie clockwise from the top; sprites are not drawn, only their colour),
// texts in DejaVu Sans at their size times the canvas scale, wrapped to their rectangle and placed
// by their alignment, text inputs with their text or placeholder. A rotated or scaled widget keeps
// its exact quad: every vertex goes through the widget's own map to the window. A joystick's images
// and its knob's are drawn round, as the discs inscribed in their rectangles, the knob where the
// joystick has put it. A widget held by a pointer shows pressed (darker); one that does not answer
// shows faded.
#include <filesystem>
#include <ostream>

#include "platform/engine/Math.h"

struct ImDrawList;
struct ImFont;

namespace qb {

class Image;
class Scene;
class SceneObject;
class Text;
class TextInput;
class WidgetInput;
struct ScreenRect;

class WidgetPainter {
public:
    // Needs the window's GL context current. The font is <assets>/fonts/DejaVuSans.ttf, else the
    // system's DejaVu Sans, else ImGui's own (said on `err`).
    WidgetPainter(const std::filesystem::path& assetsDir, std::ostream& err);
    ~WidgetPainter();
    WidgetPainter(const WidgetPainter&) = delete;
    WidgetPainter& operator=(const WidgetPainter&) = delete;

    // Draws over the frame in the current framebuffer, of that size in pixels.
    void draw(const Scene& scene, const WidgetInput& input, Vec2 drawable, float unscaledDt);

private:
    struct Look {
        float shade = 1;  // multiplies colour
        float fade = 1;   // multiplies alpha
    };
    void paint(const SceneObject& obj, const ScreenRect& rect, const WidgetInput& input);
    void image(const Image& img, const ScreenRect& rect, Look look);
    void disc(const Image& img, const ScreenRect& rect, Look look);
    // Lays the text out in the widget's own units (x right, y down from its top-left corner), then
    // maps the new vertices to the window.
    void text(const char* begin, const char* end, float size, int alignment, Color color,
              const ScreenRect& rect, float inset);
    void textInput(const TextInput& input, const ScreenRect& rect, bool focused, Look look);

    ImFont* font_ = nullptr;
    ImDrawList* list_ = nullptr;  // this frame's
    double clock_ = 0;            // unscaled seconds, for the caret's blink
};

}  // namespace qb
