#pragma once
// The render step of every frame (frame step 9), and the owner of the backend, the window size,
// the overlay textures and the lists of cameras, renderers, lights and effects.
//
// Each frame: every enabled camera by depth draws sky (when it clears to sky), opaque meshes (one
// directional light + ambient, fog), transparent meshes far to near, then particles; after all
// cameras the 2D overlay goes on top. Renderers outside a camera's view volume (bounding sphere
// test) or outside its culling mask are skipped. Particles advance at System::on_advance.
//
//   auto& rs = eng::render::RenderSystem::of(world);       // installs the null backend
//   rs.set_backend(std::make_unique<GlesBackend>());      // with a GL context current
//   rs.set_viewport(1280, 720);
//   world.step(dt);  ... rs.last_frame().draw_calls
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/backend.h"
#include "engine/render/draw_2d.h"

namespace eng::render {

class Camera;
class Light;
class MeshRenderer;
class ParticleEffect;
class RenderSettings;

// Components of one kind that are enabled and active, in the order they became so. Weak
// handles, so a component that vanishes without saying goodbye is simply skipped.
template <class T>
class Registry {
 public:
  void add(T* c) {
    for (const auto& r : items_)
      if (r.get() == c) return;
    items_.emplace_back(c);
  }
  void remove(T* c) {
    std::erase_if(items_, [c](const Ref<T>& r) { return !r || r.get() == c; });
  }
  // Live members; forgets dead handles on the way.
  std::vector<T*> live() {
    std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    std::vector<T*> out;
    out.reserve(items_.size());
    for (const auto& r : items_) out.push_back(r.get());
    return out;
  }

 private:
  std::vector<Ref<T>> items_;
};

class RenderSystem final : public System, public Renderer2D {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  // The world's render system, installed with a NullBackend on first use.
  static RenderSystem& of(World& w);

  RenderSystem();
  ~RenderSystem() override;

  // Null restores the NullBackend. A GL backend needs its context current while it is used (and
  // when it is destroyed). Hands back the backend it replaces.
  std::unique_ptr<RenderBackend> set_backend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }
  void set_viewport(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Counters of the last frame drawn.
  const FrameStats& last_frame() const { return stats_; }

  // Draws a frame now (on_render calls this).
  void render(World& w);

  // ---- Renderer2D: textures for the overlay and its providers ----
  TextureId create_texture(const Image& image, bool smooth = true) override;
  void update_texture(TextureId id, const Image& image) override;
  void destroy_texture(TextureId id) override;
  void add_overlay_provider(std::function<void(DrawList2D&)> provider) override;
  bool has_texture(TextureId id) const { return textures_.count(id) != 0; }
  size_t texture_count() const { return textures_.size(); }

  // ---- registration, called by the components themselves ----
  void track(Camera* c);
  void untrack(Camera* c);
  void track(MeshRenderer* r);
  void untrack(MeshRenderer* r);
  void track(ParticleEffect* p);
  void untrack(ParticleEffect* p);
  void track(Light* l);
  void untrack(Light* l);
  void track(RenderSettings* s);
  void untrack(RenderSettings* s);

  // Enabled cameras in drawing order (depth, then the order they were enabled).
  std::vector<Camera*> cameras_in_order();
  // The light that lights the scene: the most recently enabled one.
  Light* main_light();
  // The render settings in force: the most recently enabled, or null for the defaults.
  RenderSettings* active_settings();

  void on_advance(World& w, float dt) override;
  void on_render(World& w) override;

 private:
  void draw_camera(Camera& cam, const Lighting& lighting, const SkyDraw& sky);
  Lighting gather_lighting(World& w);

  std::unique_ptr<RenderBackend> backend_;
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  FrameStats stats_;
  FrameStats counting_;  // the system's own counters for the frame being drawn

  TextureTable textures_;
  TextureId next_texture_ = 1;
  std::vector<std::function<void(DrawList2D&)>> providers_;
  DrawList2D overlay_;

  Registry<Camera> cameras_;
  Registry<MeshRenderer> renderers_;
  Registry<ParticleEffect> effects_;
  Registry<Light> lights_;
  Registry<RenderSettings> settings_;

  std::vector<Billboard> billboards_;  // reused between effects
};

}  // namespace eng::render
