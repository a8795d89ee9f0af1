/*
 * Lays out the interface, finds what lies under a pixel and builds the 2D draw list. A layout pass
 * walks the canvases in order and flattens their objects into nodes_, parents before children;
 * drawing reads that list forwards and raycasts read it backwards, so the topmost graphic is hit
 * first. Changes set layout_dirty_, which makes the next raycast lay out again, while drawing does
 * so each time. Textures for sprites and the glyph atlas are created on demand and belong to the
 * current renderer.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/debug_overlay.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace eng::ui {

UiSystem& UiSystem::of(World& w) { return w.system_or_default<UiSystem>(); }

// The callback handed to Input captures a plain this, so it first checks the token; the destructor
// sets it to false, and a callback that runs later does nothing.
UiSystem::UiSystem(World& w) : world_(w), input_(&Input::of(w)), alive_(std::make_shared<bool>(true)) {
  std::weak_ptr<bool> token = alive_;
  input_->add_after_input([token, this](World& world) {
    if (auto t = token.lock(); t && *t) route(world);
  });
}

UiSystem::~UiSystem() { *alive_ = false; }

// ---- registration ----

void UiSystem::track(Canvas* c) {
  for (const CanvasEntry& e : canvases_)
    if (e.canvas.get() == c) return;
  // The running number breaks ties between canvases of equal sort_order: the one tracked later is
  // drawn on top.
  canvases_.push_back({Ref<Canvas>(c), next_canvas_order_++});
  layout_dirty_ = true;
}

void UiSystem::untrack(Canvas* c) {
  std::erase_if(canvases_, [&](const CanvasEntry& e) { return !e.canvas || e.canvas.get() == c; });
  layout_dirty_ = true;
}

void UiSystem::track(DebugOverlay* o) {
  for (const auto& r : overlays_)
    if (r.get() == o) return;
  overlays_.emplace_back(o);
}

void UiSystem::untrack(DebugOverlay* o) {
  std::erase_if(overlays_, [&](const Ref<DebugOverlay>& r) { return !r || r.get() == o; });
}

// ---- layout ----

Vec2 UiSystem::screen_size() const {
  return Vec2(static_cast<float>(input_->screen_width()), static_cast<float>(input_->screen_height()));
}

namespace {

float z_rotation_deg(const Quat& q) {
  // Turns the x axis and reads its angle in the screen plane: a quarter turn about z gives (0, 1,
  // 0), and atan2(1, 0) is 90 degrees.
  Vec3 x = q * Vec3(1.f, 0.f, 0.f);
  return std::atan2(x.y, x.x) * kRad2Deg;
}

// A canvas below an enabled one is reached as an ordinary child in the outer canvas's walk; laying
// it out as a root too would put its graphics in nodes_ twice.
bool under_another_canvas(const Canvas& c) {
  for (Object* p = c.object().parent(); p; p = p->parent())
    if (Canvas* outer = p->get_component<Canvas>(); outer && outer->enabled()) return true;
  return false;
}

}  // namespace

// The dynamic casts run once per component type and their results are kept in kinds_. The first
// RectTransform and ScrollList on an object count, and at most four graphics.
UiSystem::Parts UiSystem::parts_of(const Object& o) {
  Parts p;
  for (const auto& owned : o.components()) {
    Component* c = owned.get();
    const TypeInfo* t = &c->type();
    const Kind* found = nullptr;
    for (const auto& [type, kind] : kinds_)
      if (type == t) {
        found = &kind;
        break;
      }
    if (!found) {
      kinds_.emplace_back(t, Kind{dynamic_cast<RectTransform*>(c) != nullptr, dynamic_cast<ScrollList*>(c) != nullptr,
                                  dynamic_cast<Graphic*>(c) != nullptr});
      found = &kinds_.back().second;
    }
    const Kind& k = *found;
    if (k.rect && !p.rect) p.rect = static_cast<RectTransform*>(c);
    if (k.list && !p.list) p.list = static_cast<ScrollList*>(c);
    if (k.graphic && p.graphic_count < 4) p.graphics[p.graphic_count++] = static_cast<Graphic*>(c);
  }
  return p;
}

void UiSystem::layout_now() {
  // The pass number is stamped into each layout_ written below, so an element the walk did not
  // reach keeps an older number.
  ++pass_;
  nodes_.clear();
  std::erase_if(canvases_, [](const CanvasEntry& e) { return !e.canvas; });
  std::vector<CanvasEntry> order = canvases_;
  std::stable_sort(order.begin(), order.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    if (a.canvas->sort_order != b.canvas->sort_order) return a.canvas->sort_order < b.canvas->sort_order;
    return a.order < b.order;
  });
  Vec2 screen = screen_size();
  for (const CanvasEntry& e : order) {
    Canvas* c = e.canvas.get();
    if (!c->is_active_and_enabled() || under_another_canvas(*c)) continue;
    float s = c->scale_for(screen);
    // The root rectangle is in canvas units and world scales it back to pixels: a 1920 x 1080
    // screen at scale 1.5 gives 1280 x 720.
    Rect rect{Vec2(0.f), screen / s};
    Affine2 world = Affine2::scaling(Vec2(s));
    Parts parts = parts_of(c->object());
    bool mirrored = direction_ == LayoutDirection::RightToLeft && c->mirror_right_to_left &&
                    !(parts.rect && parts.rect->keep_direction);
    if (parts.rect) parts.rect->layout_ = RectTransform::Layout{rect, world, Affine2{}, Vec2(0.f), pass_, mirrored};
    layout_object(c->object(), parts, rect, world, Rect{}, false, mirrored);
  }
  layout_dirty_ = false;
}

void UiSystem::set_layout_direction(LayoutDirection d) {
  if (d == direction_) return;
  direction_ = d;
  layout_dirty_ = true;
}

void UiSystem::layout_object(Object& o, const Parts& parts, const Rect& rect, const Affine2& world, const Rect& clip,
                             bool clipped, bool mirrored) {
  // An object's graphics go in before its children, so children draw over them and are hit first.
  // They take the clip passed in; a list's own clip applies from its children down.
  for (int i = 0; i < parts.graphic_count; ++i)
    nodes_.push_back(Node{&o, parts.graphics[i], world, world.inverse(), rect, clip, clipped, mirrored});
  Rect child_clip = clip;
  bool child_clipped = clipped;
  if (parts.list && parts.list->enabled() && parts.list->clip_content) {
    Rect mine{world.apply(rect.min), world.apply(rect.max)};
    // A negative scale can swap the corners: (300, 0) and (100, 50) become min (100, 0) and max
    // (300, 50). Without this the clip would count as empty.
    mine = Rect{glm::min(mine.min, mine.max), glm::max(mine.min, mine.max)};
    child_clip = clipped ? clip.intersect(mine) : mine;
    child_clipped = true;
  }
  for (Object* ch : o.children()) {
    if (!ch->active_self() || ch->destroying()) continue;
    Parts cp = parts_of(*ch);
    const Quat& q = ch->local_rotation();
    float turn = q.x == 0.f && q.y == 0.f && q.z == 0.f ? 0.f : z_rotation_deg(q);
    Vec3 ls = ch->local_scale();
    // Once keep_direction turns mirroring off for an object, it stays off for everything below it.
    bool child_mirrored = mirrored && !(cp.rect && cp.rect->keep_direction);
    Placement p = place(cp.rect, rect, turn, Vec2(ls.x, ls.y), child_mirrored);
    Affine2 cw = world * p.to_parent;
    if (cp.rect) cp.rect->layout_ = RectTransform::Layout{p.rect, cw, world, p.pivot_in_parent, pass_, child_mirrored};
    layout_object(*ch, cp, p.rect, cw, child_clip, child_clipped, child_mirrored);
  }
}

Graphic* UiSystem::raycast(Vec2 pixel) {
  // Touch handlers set the flag while a frame's touches are still being routed, so the next touch
  // must see the new layout.
  if (layout_dirty_) layout_now();
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const Node& n = *it;
    if (!n.graphic->raycast_target || !n.graphic->enabled()) continue;
    if (n.clipped && !n.clip.contains(pixel)) continue;
    // The pixel is taken into the element's local space, so a rotated element is tested against
    // its own rectangle and not a bounding box.
    if (n.rect.contains(n.inverse.apply(pixel))) return n.graphic;
  }
  return nullptr;
}

std::vector<Graphic*> UiSystem::raycast_all(Vec2 pixel) {
  if (layout_dirty_) layout_now();
  std::vector<Graphic*> out;
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const Node& n = *it;
    if (!n.graphic->raycast_target || !n.graphic->enabled()) continue;
    if (n.clipped && !n.clip.contains(pixel)) continue;
    if (n.rect.contains(n.inverse.apply(pixel))) out.push_back(n.graphic);
  }
  return out;
}

// ---- drawing ----

void UiSystem::set_renderer(render::Renderer2D* r) {
  if (r == renderer_) return;
  // Must run before renderer_ changes, because the textures have to be destroyed by the renderer
  // that made them.
  forget_textures();
  renderer_ = r;
  // A renderer gets one provider, however often it is set. Going from A to B and back to A finds A
  // in the list, and its first callback draws again because renderer_ == r holds once more.
  if (!r || std::find(providers_.begin(), providers_.end(), r) != providers_.end()) return;
  providers_.push_back(r);
  std::weak_ptr<bool> token = alive_;
  r->add_overlay_provider([token, this, r](render::DrawList2D& out) {
    auto t = token.lock();
    if (t && *t && renderer_ == r) build_draw_list(out);
  });
}

void UiSystem::forget_textures() {
  if (renderer_) {
    for (auto& [key, st] : sprite_textures_) renderer_->destroy_texture(st.id);
    if (atlas_texture_) renderer_->destroy_texture(atlas_texture_);
  }
  sprite_textures_.clear();
  atlas_texture_ = 0;
}

render::TextureId UiSystem::texture_for(const std::shared_ptr<const Sprite>& s) {
  if (!renderer_ || !s) return 0;
  // The key is an address, which does not keep the sprite alive and can be reused, so a match
  // counts only if the stored weak pointer still leads to the same sprite.
  auto it = sprite_textures_.find(s.get());
  if (it != sprite_textures_.end()) {
    if (it->second.sprite.lock() == s) return it->second.id;
    renderer_->destroy_texture(it->second.id);  // a new sprite where a freed one was
    sprite_textures_.erase(it);
  }
  render::TextureId id = renderer_->create_texture(s->image(), true);
  sprite_textures_[s.get()] = SpriteTexture{s, id};
  return id;
}

render::TextureId UiSystem::atlas_texture() {
  if (!renderer_) return 0;
  if (!atlas_texture_) {
    atlas_texture_ = renderer_->create_texture(fonts_.atlas().image(), true);
    fonts_.atlas().mark_clean();
  }
  return atlas_texture_;
}

void UiSystem::upload_textures() {
  if (!renderer_) return;
  if (atlas_texture_ && fonts_.atlas().dirty()) {
    renderer_->update_texture(atlas_texture_, fonts_.atlas().image());
    fonts_.atlas().mark_clean();
  }
  for (auto it = sprite_textures_.begin(); it != sprite_textures_.end();) {
    if (it->second.sprite.expired()) {
      renderer_->destroy_texture(it->second.id);
      it = sprite_textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void UiSystem::emit_all(render::DrawList2D& out) {
  for (const Node& n : nodes_) {
    if (!n.graphic->enabled()) continue;
    // Unclipped nodes carry an empty default clip, so n.clipped has to be tested first.
    if (n.clipped && n.clip.empty()) continue;
    DrawContext dc{*this, out, n.world, n.rect, n.clip, n.clipped, n.mirrored};
    n.graphic->emit(dc);
  }
  emit_overlays(out);
}

void UiSystem::build_draw_list(render::DrawList2D& out) {
  layout_now();
  size_t start = out.quads.size();
  emit_all(out);
  if (fonts_.atlas_overflowed()) {
    // Too many glyphs for the atlas: start it afresh with only what this frame shows.
    fonts_.reset_glyphs();
    // Resetting the glyphs makes the atlas positions in the quads just written stale. Only quads
    // from start on are dropped, which keeps those already in the list, and the second attempt is
    // final.
    out.quads.resize(start);
    emit_all(out);
  }
  // Emitting may add glyphs to the atlas, so the upload waits until the quads are complete.
  upload_textures();
}

void UiSystem::emit_overlays(render::DrawList2D& out) {
  Vec2 screen = screen_size();
  for (const Ref<DebugOverlay>& r : overlays_) {
    DebugOverlay* ov = r.get();
    if (!ov || !ov->visible()) continue;
    Font* f = fonts_.get(ov->font, &world_.assets());
    const float pad = 6.f;
    // On a screen 8 pixels wide, 8 - 6 = 2 is raised to 6, giving a box of width 0 and not a
    // negative one.
    Rect box{{pad, 0.f}, {std::max(pad, screen.x - pad), screen.y - pad}};
    if (f) {
      TextLayout lines = layout_text(*f, ov->text, ov->font_size, box, TextAnchor::UpperLeft, true);
      render::Quad2D back;  // keeps the lines readable over any scene
      back.min = Vec2(0.f, screen.y - lines.height - 2 * pad);
      back.max = Vec2(lines.width + 2 * pad, screen.y);
      back.color = Color(0.f, 0.f, 0.f, 0.55f);
      out.quads.push_back(back);
      emit_text_layout(*this, out, lines, Affine2{}, Color(1.f), nullptr);
    }
    // Touch routing tests this same rectangle, so the drawn button and its touch area agree. It is
    // drawn even when no font is found.
    Rect b = DebugOverlay::clear_button_rect(screen);
    render::Quad2D button;
    button.min = b.min;
    button.max = b.max;
    button.color = Color(0.25f, 0.25f, 0.25f, 0.85f);
    out.quads.push_back(button);
    if (f) {
      TextLayout label = layout_text(*f, "Clear", 22, b, TextAnchor::MiddleCenter, false);
      emit_text_layout(*this, out, label, Affine2{}, Color(1.f), nullptr);
    }
  }
}

}  // namespace eng::ui
