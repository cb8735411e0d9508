/*
 * Paints the widgets of all canvases over the finished frame through one ImGui draw list. draw
 * opens an ImGui frame, has Canvas walk the widgets, and paint picks the painter for each enabled
 * component. Shapes are worked out in the widget's own units and mapped by ScreenRect::toWindow,
 * so fills, discs and texts follow rotation and scale. list_ is set only while draw runs, so the
 * painting methods must not be called from elsewhere.
 */
#include "app/window/WidgetPainter.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextInput.h"
#include "platform/engine/ui/WidgetInput.h"
#include "platform/kits/joystick/Joystick.h"

namespace qb {

namespace {

// Glyphs are rasterised once at this size and scaled: sharp for the game's usual 24 to 64 units.
constexpr float kFontPixels = 48;
constexpr float kPressedShade = 0.72f;
constexpr float kSilentFade = 0.5f;
constexpr float kInputFontSize = 24;  // canvas units
constexpr float kInputInset = 8;
constexpr int kDiscSegments = 48;

ImVec2 im(Vec2 v) {
    return {v.x, v.y};
}

ImU32 colour(Color c, float shade = 1, float fade = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r * shade, c.g * shade, c.b * shade, c.a * fade));
}

// A joystick, or the knob of the joystick on its parent: drawn round.
bool isRound(const SceneObject& obj) {
    if (obj.getComponent<Joystick>()) return true;
    const SceneObject* parent = obj.parent();
    const Joystick* stick = parent ? parent->getComponent<Joystick>() : nullptr;
    return stick && stick->knob == &obj;
}

// Where a ray from the rectangle's centre at that angle (radians clockwise from straight up, in the
// widget's own units, y up) leaves it.
Vec2 rimPoint(const ScreenRect& r, float angle) {
    // The ray meets a vertical side after half.x / |d.x| and a horizontal one after half.y /
    // |d.y|; the nearer hit is the rim. In a 100 by 50 rectangle, angle 0 gives d = (0, 1) and t =
    // 25, the top middle. A component near zero is left out, since that pair of sides is never
    // reached and the division would blow up.
    const Vec2 c = (r.min + r.max) * 0.5f, half = r.size() * 0.5f;
    const Vec2 d{std::sin(angle), std::cos(angle)};
    float t = FLT_MAX;
    if (std::fabs(d.x) > 1e-6f) t = std::min(t, half.x / std::fabs(d.x));
    if (std::fabs(d.y) > 1e-6f) t = std::min(t, half.y / std::fabs(d.y));
    return c + d * t;
}

}  // namespace

WidgetPainter::WidgetPainter(const std::filesystem::path& assetsDir, std::ostream& err) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files into the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    const std::filesystem::path candidates[] = {assetsDir / "fonts" / "DejaVuSans.ttf",
                                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    for (const auto& path : candidates) {
        // The error_code overload makes a path that cannot be examined count as absent instead of
        // throwing, so the next candidate gets its turn.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            font_ = io.Fonts->AddFontFromFileTTF(path.string().c_str(), kFontPixels);
            if (font_) break;
        }
    }
    if (!font_) {
        err << "quillborn: no DejaVuSans.ttf (install fonts-dejavu-core); texts use a plain built-in font\n";
        ImFontConfig config;
        config.SizePixels = kFontPixels;
        font_ = io.Fonts->AddFontDefault(&config);
    }
    // The version line has to suit the context that is current, here the 3.3 core one that
    // WindowFront::open creates.
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

WidgetPainter::~WidgetPainter() {
    // The backend keeps its state in the ImGui context, so it has to go before the context does.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

void WidgetPainter::draw(const Scene& scene, const WidgetInput& input, Vec2 drawable, float dt) {
    ImGuiIO& io = ImGui::GetIO();
    // No ImGui platform backend runs here, so the size and frame time it would supply are set by
    // hand.
    io.DisplaySize = im(drawable);
    // ImGui expects time to advance between frames; the floor covers a dt of zero. clock_ takes
    // the true dt, so the caret's blink does not drift.
    io.DeltaTime = std::max(dt, 1e-4f);
    clock_ += dt;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    list_ = ImGui::GetBackgroundDrawList();
    // Texts are laid out in widget units before they are mapped to the window; a clip rectangle
    // the size of the window would cut them where they start, so nothing is clipped here.
    list_->PushClipRect({-FLT_MAX / 4, -FLT_MAX / 4}, {FLT_MAX / 4, FLT_MAX / 4}, false);
    Canvas::forEachWidget(scene, drawable,
                          [&](const SceneObject& obj, const ScreenRect& rect) { paint(obj, rect, input); });
    list_->PopClipRect();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The list belongs to ImGui and is good for this frame only.
    list_ = nullptr;
}

void WidgetPainter::paint(const SceneObject& obj, const ScreenRect& rect, const WidgetInput& input) {
    // A panel folded to nothing (a closed objective box is scaled to zero width) draws nothing: an
    // anti-aliased quad of no width would still leave its fringe as a thin line.
    const Vec2 size = rect.size();
    if (size.x <= 0 || size.y <= 0 || (rect.axisX.x == 0 && rect.axisX.y == 0) ||
        (rect.axisY.x == 0 && rect.axisY.y == 0))
        return;
    Look look;
    const Selectable* control = nullptr;
    // The loop does not stop at a match, so with several Selectables on one object the last
    // decides the look.
    for (const auto& c : obj.components())
        if (auto* s = dynamic_cast<const Selectable*>(c.get())) control = s;
    if (control) {
        // Being held wins over not answering: such a widget is darkened, not faded.
        if (input.holds(*control))
            look.shade = kPressedShade;
        else if (!control->answers())
            look.fade = kSilentFade;
    }
    const bool round = isRound(obj);
    for (const auto& c : obj.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get())) {
            if (round)
                disc(*img, rect, look);
            else
                image(*img, rect, look);
        } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
            const std::string& s = t->text();
            text(s.data(), s.data() + s.size(), t->fontSize, static_cast<int>(t->alignment),
                 {t->color.r * look.shade, t->color.g * look.shade, t->color.b * look.shade,
                  t->color.a * look.fade},
                 rect, 0);
        } else if (auto* field = dynamic_cast<const TextInput*>(c.get())) {
            // Focus is compared by address, so two fields with equal text are still told apart.
            textInput(*field, rect, input.focused() == field, look);
        }
    }
}

// Cuts the rectangle in widget units before mapping it, so a rotated bar still shrinks along its
// own axis. With x from 0 to 200 and a fill of 0.25, the horizontal case draws 0 to 50.
void WidgetPainter::image(const Image& img, const ScreenRect& r, Look look) {
    const float fill = img.fillAmount();
    if (fill <= 0) return;
    const ImU32 col = colour(img.color, look.shade, look.fade);
    Vec2 lo = r.min, hi = r.max;
    switch (img.fillMethod) {
        case Image::FillMethod::Horizontal:
            hi.x = lo.x + (hi.x - lo.x) * fill;
            break;
        case Image::FillMethod::Vertical:
            hi.y = lo.y + (hi.y - lo.y) * fill;
            break;
        case Image::FillMethod::Radial: {
            // A full pie is the whole rectangle, so it leaves the switch and is drawn as the plain
            // quad below.
            if (fill >= 1) break;
            // The pie's rim runs round the rectangle: top middle, then each corner it passes, then
            // where the fill ends; triangles fan out from the centre.
            const Vec2 half = r.size() * 0.5f;
            // The angle from straight up to the upper right corner: a quarter of pi for a square,
            // more for a wide rectangle. The other three corners follow by symmetry, in clockwise
            // order.
            const float corner = std::atan2(half.x, half.y);
            const float end = fill * 2 * kPi;
            const float turns[] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
            // Six is the most there can be: the top middle, four corners and the end point.
            std::array<Vec2, 6> rim;
            size_t n = 0;
            rim[n++] = rimPoint(r, 0);
            // On a square with a fill of 0.5, end is pi, so the corners at 45 and 135 degrees are
            // taken and those at 225 and 315 are not. That makes four rim points and three
            // triangles.
            for (float a : turns)
                if (a < end) rim[n++] = rimPoint(r, a);
            rim[n++] = rimPoint(r, end);
            const ImVec2 centre = im(r.toWindow((r.min + r.max) * 0.5f));
            // Anti-aliased triangles would each get a soft fringe, showing the fan's seams.
            const ImDrawListFlags flags = list_->Flags;
            list_->Flags &= ~ImDrawListFlags_AntiAliasedFill;
            for (size_t i = 0; i + 1 < n; ++i)
                list_->AddTriangleFilled(centre, im(r.toWindow(rim[i])), im(r.toWindow(rim[i + 1])), col);
            // The flags are put back because later widgets share this list and want their soft
            // edges.
            list_->Flags = flags;
            return;
        }
    }
    // The corners go round the outline in order; swapping two neighbours would make the quad cross
    // itself.
    list_->AddQuadFilled(im(r.toWindow({lo.x, lo.y})), im(r.toWindow({lo.x, hi.y})),
                         im(r.toWindow({hi.x, hi.y})), im(r.toWindow({hi.x, lo.y})), col);
}

// The fill amount only decides whether anything is drawn; a partial fill does not cut the disc.
// Width and height give separate radii, so a rectangle that is not square yields an ellipse.
void WidgetPainter::disc(const Image& img, const ScreenRect& r, Look look) {
    if (img.fillAmount() <= 0) return;
    const Vec2 centre = (r.min + r.max) * 0.5f, radius = r.size() * 0.5f;
    std::array<ImVec2, kDiscSegments> rim;
    for (int i = 0; i < kDiscSegments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kDiscSegments;
        rim[i] = im(r.toWindow(centre + scale(radius, {std::cos(a), std::sin(a)})));
    }
    list_->AddConvexPolyFilled(rim.data(), kDiscSegments, colour(img.color, look.shade, look.fade));
}

void WidgetPainter::text(const char* begin, const char* end, float size, int alignment, Color color,
                         const ScreenRect& r, float inset) {
    if (begin == end || size <= 0 || color.a <= 0) return;
    const float width = std::max(r.size().x - 2 * inset, 1.0f), height = r.size().y;
    // ImGui wraps in terms of a factor on the rasterised size: 24 units with a 48 pixel font give
    // 0.5.
    const float scale = size / font_->FontSize;
    // Visits each line: explicit breaks first, then word wrap within the rectangle's width.
    auto lines = [&](auto&& visit) {
        // The test is <= so that a text ending in a line break still yields its last, empty line:
        // "a" and a break count as two lines. The do loop likewise visits an empty paragraph once.
        for (const char* para = begin; para <= end;) {
            const char* paraEnd =
                static_cast<const char*>(std::memchr(para, '\n', static_cast<size_t>(end - para)));
            if (!paraEnd) paraEnd = end;
            const char* s = para;
            do {
                const char* e = font_->CalcWordWrapPositionA(scale, s, paraEnd, width);
                // A word wider than the line still takes a character, whole in UTF-8.
                if (e == s && s < paraEnd)
                    for (++e; e < paraEnd && (static_cast<unsigned char>(*e) & 0xC0) == 0x80;) ++e;
                // Trailing spaces are left out of the visited line, as they would push centred and
                // right-aligned text to the left. The spaces at a wrap are then skipped, so the
                // next line does not start with them.
                const char* trimmed = e;
                while (trimmed > s && trimmed[-1] == ' ') --trimmed;
                visit(s, trimmed);
                s = e;
                while (s < paraEnd && *s == ' ') ++s;
            } while (s < paraEnd);
            para = paraEnd + 1;
        }
    };
    int count = 0;
    // The same walk runs twice, first to count and then to place, so the height used for alignment
    // matches the lines drawn.
    lines([&](const char*, const char*) { ++count; });
    // For example, 5 gives column 2 and row 1: right-aligned, halfway down. The arithmetic depends
    // on the enum keeping three columns to a row.
    const int column = alignment % 3, row = alignment / 3;  // Text::Alignment runs upper-left to lower-right
    // Two lines of size 24 in a height of 100 start at 26 when centred and at 52 when at the
    // bottom. Text taller than its rectangle gets a negative start and spills over the top.
    float y = row == 0 ? 0 : (height - static_cast<float>(count) * size) * (row == 1 ? 0.5f : 1.0f);
    const ImU32 col = colour(color);
    // Marks where this text's vertices begin. Those before it are already in window coordinates
    // and must not be mapped again.
    const int first = list_->VtxBuffer.Size;
    lines([&](const char* s, const char* e) {
        const float w = font_->CalcTextSizeA(size, FLT_MAX, 0, s, e).x;
        const float x = inset + (column == 0 ? 0 : (width - w) * (column == 1 ? 0.5f : 1.0f));
        list_->AddText(font_, size, {x, y}, col, s, e);
        y += size;
    });
    for (int i = first; i < list_->VtxBuffer.Size; ++i) {
        ImVec2& p = list_->VtxBuffer[i].pos;
        // Layout counts y down from the top edge while the widget counts it up, hence the
        // subtraction from r.max.y before the map to the window.
        p = im(r.toWindow({r.min.x + p.x, r.max.y - p.y}));
    }
}

// An empty field shows its placeholder in fainter ink until it gains focus, then only the caret.
// The caret is visible during the first half of each second of clock_.
void WidgetPainter::textInput(const TextInput& field, const ScreenRect& r, bool focused, Look look) {
    const std::string& shown = field.text().empty() ? field.placeholder : field.text();
    const Color ink{0.1f * look.shade, 0.1f * look.shade, 0.1f * look.shade,
                    (field.text().empty() ? 0.45f : 1.0f) * look.fade};
    constexpr int kMiddleLeft = static_cast<int>(Text::Alignment::MiddleLeft);
    if (!field.text().empty() || !focused)
        text(shown.data(), shown.data() + shown.size(), kInputFontSize, kMiddleLeft, ink, r, kInputInset);
    // A caret after the typed text, blinking twice a second.
    if (focused && std::fmod(clock_, 1.0) < 0.5) {
        const float w = field.text().empty()
                            ? 0
                            : font_
                                  ->CalcTextSizeA(kInputFontSize, FLT_MAX, 0, field.text().data(),
                                                  field.text().data() + field.text().size())
                                  .x;
        // The limit keeps the caret, 2 units wide, inside the right edge. In a field from 0 to
        // 200, text 250 wide would put it at 258, so it stands at 198.
        const float x = std::min(r.min.x + kInputInset + w, r.max.x - 2);
        const float mid = (r.min.y + r.max.y) * 0.5f, half = kInputFontSize * 0.5f;
        list_->AddQuadFilled(im(r.toWindow({x, mid - half})), im(r.toWindow({x, mid + half})),
                             im(r.toWindow({x + 2, mid + half})), im(r.toWindow({x + 2, mid - half})),
                             colour(ink, 1, 1));
    }
}

}  // namespace qb
