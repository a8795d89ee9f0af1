/*
 * Runs the drawing of a frame: lighting and sky are gathered once, each enabled camera then draws
 * its view with them, and the overlay follows on top. Components put themselves into the
 * registries through track and untrack, and the frame reads live copies of those lists. Texture
 * ids belong to this system and outlast a change of backend, since the pixels stay in the table.
 * All drawing has to fall between the backend's begin_frame and end_frame.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/internal/frustum.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/internal/overlay_batches.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"

namespace eng::render {

RenderSystem& RenderSystem::of(World& w) { return w.system_or_default<RenderSystem>(); }

RenderSystem::RenderSystem() : backend_(std::make_unique<NullBackend>()) {}
RenderSystem::~RenderSystem() = default;

std::unique_ptr<RenderBackend> RenderSystem::set_backend(std::unique_ptr<RenderBackend> backend) {
  // The old backend is handed back alive, so the caller decides when it is destroyed. A caller
  // that ignores the result destroys it right there, with whatever context is current.
  std::unique_ptr<RenderBackend> old = std::move(backend_);
  backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
  return old;
}

void RenderSystem::set_viewport(int width, int height) {
  // A window of 0 by 0 is kept as 1 by 1, so the stored size is at least one pixel each way.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

// ---- textures ----

TextureId RenderSystem::create_texture(const Image& image, bool smooth) {
  // Ids count up from 1 and are not reused after destroy_texture, so a stale id misses instead of
  // naming a newer image.
  TextureId id = next_texture_++;
  textures_[id] = Texture::from_image(image, smooth, false);
  return id;
}

void RenderSystem::update_texture(TextureId id, const Image& image) {
  auto it = textures_.find(id);
  if (it == textures_.end()) {
    log::warn("update_texture: no texture " + std::to_string(id));
    return;
  }
  // The Texture object and its serial stay the same; the raised version is what tells a backend to
  // upload again.
  it->second->replace(image);
}

void RenderSystem::destroy_texture(TextureId id) { textures_.erase(id); }

void RenderSystem::add_overlay_provider(std::function<void(DrawList2D&)> provider) {
  if (provider) providers_.push_back(std::move(provider));
}

// ---- what is in the scene ----

void RenderSystem::track(Camera* c) { cameras_.add(c); }
void RenderSystem::untrack(Camera* c) { cameras_.remove(c); }
void RenderSystem::track(MeshRenderer* r) { renderers_.add(r); }
void RenderSystem::untrack(MeshRenderer* r) { renderers_.remove(r); }
void RenderSystem::track(ParticleEffect* p) { effects_.add(p); }
void RenderSystem::untrack(ParticleEffect* p) { effects_.remove(p); }
void RenderSystem::track(Light* l) { lights_.add(l); }
void RenderSystem::untrack(Light* l) { lights_.remove(l); }
void RenderSystem::track(RenderSettings* s) { settings_.add(s); }
void RenderSystem::untrack(RenderSettings* s) { settings_.remove(s); }

std::vector<Camera*> RenderSystem::cameras_in_order() {
  std::vector<Camera*> cams = cameras_.live();
  // The sort must be stable to keep enabling order among equal depths: A at 1, B at 0 and C at 0
  // draw as B, C, A.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cams;
}

Light* RenderSystem::main_light() {
  auto v = lights_.live();
  // The registry appends on enabling, so the back is the newest light; when it is disabled the one
  // before it takes over.
  return v.empty() ? nullptr : v.back();
}

RenderSettings* RenderSystem::active_settings() {
  auto v = settings_.live();
  return v.empty() ? nullptr : v.back();
}

Lighting RenderSystem::gather_lighting(World& w) {
  Lighting l;
  if (Light* light = main_light()) {
    l.has_light = true;
    l.light_direction = normalized(light->direction());
    l.light_color = Vec3(light->color) * light->intensity;
  }
  // Shared by every scene without settings, so their look follows the field defaults in the class.
  static const RenderSettings defaults;
  const RenderSettings* s = active_settings();
  if (!s) s = &defaults;
  l.ambient = Vec3(s->ambient_color);
  // A density of zero or less switches fog off even when the flag is set.
  l.fog = s->fog && s->fog_density > 0;
  l.fog_color = Vec3(s->fog_color);
  l.fog_density = s->fog_density;
  l.time = static_cast<float>(w.time().time);
  return l;
}

// ---- frame ----

void RenderSystem::on_advance(World&, float dt) {
  for (ParticleEffect* e : effects_.live()) e->simulate(dt);
}

void RenderSystem::on_render(World& w) { render(w); }

void RenderSystem::render(World& w) {
  counting_ = {};
  backend_->begin_frame(width_, height_);
  Lighting lighting = gather_lighting(w);
  SkyDraw sky;
  if (const RenderSettings* s = active_settings()) {
    sky.look = s->sky_look();
    sky.rotation_deg = s->sky_rotation;
  }
  for (Camera* cam : cameras_in_order()) draw_camera(*cam, lighting, sky);

  overlay_.clear();
  for (auto& p : providers_) p(overlay_);
  // This has to come before batching, so that the batches describe the list as it is finally
  // drawn.
  drop_hidden(overlay_);
  std::vector<OverlayBatch> batches = batch_overlay(overlay_);
  if (!batches.empty()) backend_->draw_overlay(overlay_, batches, textures_);
  backend_->end_frame();

  // The backend's counters are copied first and the system's own then written over them; the other
  // way round, these five would be lost.
  stats_ = backend_->stats();
  stats_.views = counting_.views;
  stats_.meshes_drawn = counting_.meshes_drawn;
  stats_.meshes_culled = counting_.meshes_culled;
  stats_.billboards = counting_.billboards;
  stats_.overlay_quads = static_cast<int>(overlay_.quads.size());
}

void RenderSystem::draw_camera(Camera& cam, const Lighting& lighting, const SkyDraw& sky) {
  ++counting_.views;
  PixelRect r = cam.pixel_rect();
  ViewSetup v;
  v.x = r.x;
  v.y = r.y;
  v.width = r.width;
  v.height = r.height;
  v.clear = cam.clear_flags;
  v.background = cam.background_color;
  v.view = cam.view_matrix();
  v.projection = cam.projection_matrix();
  v.eye = cam.object().position();
  // The view is opened, and the sky drawn, before the mask test: a camera with an empty mask still
  // does both and counts as a view.
  backend_->begin_view(v, lighting);
  if (v.clear == ClearFlags::Sky) backend_->draw_sky(sky);
  if (cam.culling_mask == 0) return;

  // The matrix takes world space to clip space, so the spheres tested against it must be in world
  // space too.
  Frustum frustum(v.projection * v.view);
  struct Entry {
    MeshDraw draw;
    float distance;
  };
  std::vector<Entry> opaque, transparent;
  for (MeshRenderer* mr : renderers_.live()) {
    Object& o = mr->object();
    if (!cam.renders_layer(o.layer())) continue;
    const std::shared_ptr<const Mesh>& mesh = mr->current_mesh();
    if (!mesh || mesh->indices.empty()) continue;
    Mat4 model = o.local_to_world();
    Vec3 center;
    float radius;
    mr->world_bounds(model, center, radius);
    if (!frustum.intersects_sphere(center, radius)) {
      // Counts only volume misses; renderers skipped for their layer or for having no triangles
      // are not included.
      ++counting_.meshes_culled;
      continue;
    }
    const Material& mat = mr->current_material();
    // The entry points at the mesh and material instead of copying them, so both must stay in
    // place until the draw loops below. A renderer colour with alpha 0.5 sends even an opaque
    // material to the transparent list.
    Entry e{MeshDraw{&mesh, &mat, model, mr->color}, glm::length(center - v.eye)};
    (mat.transparent || mr->color.a < 1.f ? transparent : opaque).push_back(e);
  }
  // Blending needs what lies behind to be drawn already, so distances 2, 9, 5 draw as 9, 5, 2.
  // Distance is taken to the sphere's centre, so large overlapping meshes are ordered only
  // roughly.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
  for (const Entry& e : opaque) backend_->draw_mesh(e.draw);
  for (const Entry& e : transparent) backend_->draw_mesh(e.draw);
  counting_.meshes_drawn += static_cast<int>(opaque.size() + transparent.size());

  for (ParticleEffect* fx : effects_.live()) {
    if (fx->particle_count() == 0 || !cam.renders_layer(fx->object().layer())) continue;
    billboards_.clear();
    for (const Particle& p : fx->particles()) billboards_.push_back({p.position, fx->size_at(p), fx->color_at(p)});
    // Additive particles sum to the same result in any order, so they skip the sort. The others go
    // far to near, compared by squared distance, which gives the same order without a square root.
    if (!fx->additive) {
      Vec3 eye = v.eye;
      std::sort(billboards_.begin(), billboards_.end(), [&eye](const Billboard& a, const Billboard& b) {
        return glm::dot(a.position - eye, a.position - eye) > glm::dot(b.position - eye, b.position - eye);
      });
    }
    backend_->draw_billboards(billboards_, fx->additive);
    counting_.billboards += static_cast<int>(billboards_.size());
  }
}

}  // namespace eng::render
