#pragma once
// The interface service: lays out every canvas, routes touches to widgets and turns the result
// into the renderer's 2D draw list.
//
// When it runs. Touch routing happens in frame step 1, right after the Input system has built the
// frame's touches: Input calls it from its after-input hook (UiSystem::on_input does nothing), so
// widgets hear a touch in the frame it happens, before any component's update. Drawing happens in
// step 9: the UiSystem registers an overlay provider with the renderer (set_renderer) and lays
// out again then, so changes made during the frame show at once. Install it at start-up with
// UiSystem::of(world); components install it on first use otherwise.
//
// Draw and touch order. Canvases by sort_order (higher on top; equal orders in the order they
// were enabled); inside a canvas, depth first in hierarchy order: a parent under its children,
// earlier siblings under later ones. A touch goes to the top-most raycast target under the finger
// (inside the clipping of any list it is in); the debug overlay's button comes before all of them.
// The object that got a finger's press keeps that finger until it lifts (see pointer.h).
//
// With no renderer set nothing is drawn, but layout, touches and events work the same, and
// build_draw_list gives the quads a renderer would get (texture ids are then 0). The renderer must
// outlive the UiSystem, or be unset first.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/render/draw_2d.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_math.h"

namespace eng::ui {

class Canvas;
class DebugOverlay;
class RectTransform;
class ScrollList;
class Graphic;
class Image;
class Sprite;
struct PointerEventData;

// Layout direction of every interface: right to left mirrors the layouts (see rect_transform.h).
enum class LayoutDirection { LeftToRight, RightToLeft };

class UiSystem : public System {
 public:
  // The installed one, or a new one (installing Input first when needed).
  static UiSystem& of(World& w);
  explicit UiSystem(World& w);
  ~UiSystem() override;

  // ---- drawing ----
  void set_renderer(render::Renderer2D* r);
  render::Renderer2D* renderer() const { return renderer_; }
  // Lays out and appends this frame's quads (what the overlay provider hands the renderer).
  void build_draw_list(render::DrawList2D& out);

  // ---- layout and hit testing ----
  Vec2 screen_size() const;
  // Recomputes every rectangle now (also done in each input step and each render).
  void layout_now();
  // The next hit test lays out first (graphics call it when they are hidden or destroyed).
  void invalidate_layout() { layout_dirty_ = true; }
  // Right to left mirrors every canvas that allows it, from the next layout pass on.
  void set_layout_direction(LayoutDirection d);
  LayoutDirection layout_direction() const { return direction_; }
  // Hit tests use the rectangles of the last layout pass; after moving widgets by code in the
  // same frame, call layout_now() first.
  // The top-most raycast target under a pixel, or null.
  Graphic* raycast(Vec2 pixel);
  // Every raycast target under a pixel, top-most first.
  std::vector<Graphic*> raycast_all(Vec2 pixel);
  float drag_threshold = 10.f;  // pixels a finger moves before a drag begins

  // ---- fingers ----
  // The finger's press landed on a widget (in this frame or since; still true in the frame it
  // lifts). Game code that reads raw touches can use it to leave widget touches alone.
  bool finger_on_ui(int finger) const;
  // The object holding a finger's press (null when none).
  Object* pressed_object(int finger) const;

  // ---- resources ----
  FontLibrary& fonts() { return fonts_; }
  render::TextureId texture_for(const std::shared_ptr<const Sprite>& s);
  render::TextureId atlas_texture();

  // ---- registration (by the components) ----
  // Canvases and overlays join while enabled (eng::join_system / leave_system).
  void track(Canvas* c);
  void untrack(Canvas* c);
  void track(DebugOverlay* o);
  void untrack(DebugOverlay* o);

  void on_input(World&) override {}  // see above: routing runs from Input's after-input hook

 private:
  struct Node {
    Object* object;
    Graphic* graphic;
    Affine2 world, inverse;
    Rect rect;
    Rect clip;
    bool clipped;
    bool mirrored;
  };
  struct Finger {
    int id = 0;
    Vec2 press_position{0.f}, last_position{0.f};
    Ref<Object> hit, press, drag, hover;
    Ref<Image> image;
    Ref<DebugOverlay> overlay;
    bool dragging = false, eligible_for_click = true, on_ui = false, released = false;
  };
  struct SpriteTexture {
    std::weak_ptr<const Sprite> sprite;
    render::TextureId id = 0;
  };

  // What the layout needs of an object's components, found in one pass.
  struct Parts {
    RectTransform* rect = nullptr;
    ScrollList* list = nullptr;
    Graphic* graphics[4] = {};
    int graphic_count = 0;
  };
  struct Kind {
    bool rect = false, list = false, graphic = false;
  };
  Parts parts_of(const Object& o);
  void layout_object(Object& o, const Parts& parts, const Rect& rect, const Affine2& world, const Rect& clip,
                     bool clipped, bool mirrored);
  void emit_all(render::DrawList2D& out);
  void emit_overlays(render::DrawList2D& out);
  void upload_textures();
  void forget_textures();

  // touch routing (touch_router.cpp)
  void route(World& w);
  void press(const Touch& t);
  void move(const Touch& t);
  void release(const Touch& t, bool cancelled);
  Finger* find_finger(int id);
  PointerEventData event_for(const Finger& f, Vec2 position, Vec2 delta, Object* current) const;

  World& world_;
  Input* input_;
  std::shared_ptr<bool> alive_;
  render::Renderer2D* renderer_ = nullptr;
  std::vector<render::Renderer2D*> providers_;  // renderers we have registered with
  FontLibrary fonts_;
  render::TextureId atlas_texture_ = 0;
  std::unordered_map<const Sprite*, SpriteTexture> sprite_textures_;
  // Interface kinds of each component type, worked out once per type: a dynamic_cast per
  // component per pass costs more than the whole layout.
  std::vector<std::pair<const TypeInfo*, Kind>> kinds_;  // few types: a scan beats hashing

  struct CanvasEntry {
    Ref<Canvas> canvas;
    uint64_t order;
  };
  std::vector<CanvasEntry> canvases_;
  uint64_t next_canvas_order_ = 0;
  std::vector<Ref<DebugOverlay>> overlays_;
  std::vector<Node> nodes_;
  bool layout_dirty_ = true;
  uint64_t pass_ = 0;
  LayoutDirection direction_ = LayoutDirection::LeftToRight;
  std::vector<Finger> fingers_;
};

}  // namespace eng::ui
