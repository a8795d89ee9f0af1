/*
 * Turns the running scene into plain answers for the bot: where to touch, which way the player
 * looks, what can be shot and what the rifle would hit now. Each query looks its objects up in the
 * world again and keeps nothing, so a level reload or weapon switch needs no reset here. When
 * something is absent the answer is an empty optional, null, false or a neutral default. Aiming
 * combines the pieces: targets() gives aim points, in_sight() tests them, angles_to() and
 * look_angles() express them in one frame, and centre_ray() tells what lies under the sight.
 */
#include "apps/autoplay/scene_view.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/enemies/array_start_pos.h"
#include "game/player/Gun.h"
#include "game/player/GunHanddle.h"
#include "game/player/MouseLook.h"
#include "game/player/continous_clicked.h"
#include "game/player/radial_slider_zoom.h"
#include "game/session/game_starter.h"
#include "game/ui/InGameGUI.h"
#include "game/names.h"
#include "game/vehicles/ride_follower.h"

namespace sniper_autoplay {

namespace {
// The player's own weapons and rig sit on this layer; the rifle's centre ray never sees it.
constexpr uint32_t kSightMask = ~eng::layer_bit(game::Gun::kPlayerLayer);
constexpr float kSightReach = game::Gun::kRayReach;

bool shown(const eng::Ref<eng::Object>& o) { return o && o->active_in_hierarchy(); }

// Maps the collider that was hit to the tagged object standing for the whole enemy, trying the
// hierarchy's root first. Scenery gives null. in_sight compares the result with Target::root by
// pointer, so this must return the tagged object itself and not the part hit.
eng::Object* enemy_root(eng::Object& hit) {
  eng::Object& root = hit.root();
  if (root.compare_tag(game::tags::enemy_soldier) || root.compare_tag(game::tags::enemy)) return &root;
  // A vehicle's parts may hang below an untagged holder; the nearest tagged ancestor counts.
  for (eng::Object* o = &hit; o; o = o->parent())
    if (o->compare_tag(game::tags::enemy) || o->compare_tag(game::tags::enemy_soldier)) return o;
  return nullptr;
}

// The middle of a collider in world space.
eng::Vec3 collider_middle(eng::Object& o) {
  // The collider's centre is in the object's local space, so it has to go through the object's
  // transform; the object's own position may lie at a joint or at the feet.
  if (auto* c = o.get_component<eng::Collider>()) return o.transform_point(c->center);
  return o.position();
}
}  // namespace

// ---- the display ---------------------------------------------------------------------------------

game::InGameGUI* SceneView::hud() const {
  eng::Object* o = world_.find_with_tag(game::tags::ingamegui);
  return o ? o->get_component<game::InGameGUI>() : nullptr;
}

int SceneView::mode() const { return game::InGameGUI::Mode; }

bool SceneView::success_shown() const {
  game::InGameGUI* h = hud();
  return h && shown(h->level_success_panel);
}

bool SceneView::failure_shown() const {
  game::InGameGUI* h = hud();
  return h && shown(h->level_fail_panel);
}

// With no display this reads as 100, not 0, so a missing display is not taken for a badly hurt
// player.
int SceneView::player_health() const {
  game::InGameGUI* h = hud();
  return h ? h->player_health : 100;
}

int SceneView::medic_kits() const {
  game::InGameGUI* h = hud();
  return h ? h->total_medic_packs : 0;
}

// ---- controls ------------------------------------------------------------------------------------

std::optional<eng::Vec2> control_point(eng::Object* o) {
  // Callers hand over lookup results unchecked, so null is a normal input here. An inactive, not
  // yet laid out or empty control gives no point either, which callers treat as nothing to tap.
  if (!o || !o->active_in_hierarchy()) return std::nullopt;
  auto* rt = o->get_component<eng::ui::RectTransform>();
  if (!rt || !rt->laid_out()) return std::nullopt;
  eng::ui::Rect r = rt->screen_rect();
  if (r.empty()) return std::nullopt;
  return r.center();
}

std::optional<eng::Vec2> SceneView::start_button() const {
  auto* starter = world_.find_object_of_type<game::game_starter>();
  if (!starter || !shown(starter->start_panel)) return std::nullopt;
  // Only the first interactable button counts; if that one has no usable rectangle the answer is
  // empty and later buttons are not tried.
  for (auto* b : starter->start_panel->get_components_in_children<eng::ui::Button>())
    if (b->interactable) return control_point(&b->object());
  return std::nullopt;
}

std::optional<eng::Vec2> SceneView::fire_button() const {
  auto* c = world_.find_object_of_type<game::continous_clicked>();
  return c ? control_point(&c->object()) : std::nullopt;
}

std::optional<eng::Vec2> SceneView::zoom_button() const {
  game::Gun* g = current_gun();
  return g && g->zoom_btn ? control_point(g->zoom_btn.get()) : std::nullopt;
}

std::optional<eng::Vec2> SceneView::scope_slider() const {
  auto* s = world_.find_object_of_type<game::radial_slider_zoom>();
  return s ? control_point(&s->object()) : std::nullopt;
}

std::optional<eng::Vec2> SceneView::switch_button() const {
  game::InGameGUI* h = hud();
  return h && h->switch_btn ? control_point(h->switch_btn.get()) : std::nullopt;
}

namespace {
// The support buttons are listed on the display; each is the one whose name says what it is.
std::optional<eng::Object*> support_button(game::InGameGUI* h, const char* what) {
  // A match is a substring of the name, and the first in list order wins. An engaged result never
  // holds null, because empty entries are skipped.
  if (!h) return std::nullopt;
  for (const auto& b : h->test_mode_btn)
    if (b && b->name().find(what) != std::string::npos) return b.get();
  return std::nullopt;
}
}  // namespace

std::optional<eng::Vec2> SceneView::medic_button() const {
  auto b = support_button(hud(), "medic");
  return b ? control_point(*b) : std::nullopt;
}

std::optional<eng::Vec2> SceneView::air_strike_button() const {
  auto b = support_button(hud(), "air_strike");
  return b ? control_point(*b) : std::nullopt;
}

int SceneView::air_strikes() const {
  game::InGameGUI* h = hud();
  return h ? h->total_air_strikes : 0;
}

int SceneView::rockets_left() const {
  game::InGameGUI* h = hud();
  return h ? h->total_rocket_pack : 0;
}

// True when no UI element lies under the pixel, so a finger put there does not land on a control.
// Without a UI system every pixel is free.
bool SceneView::free_of_controls(eng::Vec2 pixel) const {
  auto* ui = world_.system<eng::ui::UiSystem>();
  return !ui || ui->raycast(pixel) == nullptr;
}

eng::Vec2 SceneView::screen_size() const {
  const eng::Input& in = eng::Input::of(world_);
  return {static_cast<float>(in.screen_width()), static_cast<float>(in.screen_height())};
}

// ---- the view ------------------------------------------------------------------------------------

eng::render::Camera* SceneView::camera() const { return eng::render::Camera::main(world_); }

eng::Object* SceneView::look_object() const {
  auto* look = world_.find_object_of_type<game::MouseLook>();
  return look ? &look->object() : nullptr;
}

namespace {
// The rotation of whatever carries the look object. Look, camera and target angles are all taken
// in this frame, so they can be subtracted from each other and a turning ride does not shift them.
// Without a parent they are world angles.
eng::Quat ride_frame(const eng::Object* look) {
  return look && look->parent() ? look->parent()->rotation() : eng::kIdentity;
}
}  // namespace

Angles SceneView::look_angles() const {
  if (eng::Object* o = look_object()) return angles_of(eng::inverse_transform_direction(ride_frame(o), o->forward()));
  return camera_angles();
}

Angles SceneView::camera_angles() const {
  eng::render::Camera* c = camera();
  return c ? angles_of(eng::inverse_transform_direction(ride_frame(look_object()), c->object().forward())) : Angles{};
}

// Measured from the camera's position, not the look object's. The vector is not normalised, so
// angles_of must accept any length.
Angles SceneView::angles_to(const eng::Vec3& point) const {
  return angles_of(eng::inverse_transform_direction(ride_frame(look_object()), point - eye()));
}

// Only an enabled movement component counts, since one may be present but switched off. Empty
// means neither ride is active.
std::string SceneView::ride() const {
  eng::Object* look = look_object();
  if (!look) return "";
  if (auto* heli = look->get_component<game::bird_movement_1>(); heli && heli->enabled()) return "helicopter";
  if (auto* boat = look->get_component<game::bird_movement_Boat>(); boat && boat->enabled()) return "boat";
  return "";
}

eng::Vec3 SceneView::eye() const {
  eng::render::Camera* c = camera();
  return c ? c->object().position() : eng::Vec3(0.f);
}

float SceneView::view_angle() const {
  eng::render::Camera* c = camera();
  return c ? c->field_of_view : 60.f;
}

// In the layout x holds the upper limit and y the lower one, hence the crossed reads: rot_x_limits
// of (40, -30) gives yaw from -30 to 40. On false the outputs are left untouched.
bool SceneView::look_limits(float& min_yaw, float& max_yaw, float& min_pitch, float& max_pitch) const {
  eng::Object* env = world_.find_with_tag(game::tags::env);
  auto* layout = env ? env->get_component<game::array_start_pos>() : nullptr;
  if (!layout) return false;
  min_yaw = layout->rot_x_limits.y;
  max_yaw = layout->rot_x_limits.x;
  min_pitch = layout->rot_y_limits.y;
  max_pitch = layout->rot_y_limits.x;
  return true;
}

// ---- weapons -------------------------------------------------------------------------------------

game::Gun* SceneView::current_gun() const {
  auto* holder = world_.find_object_of_type<game::GunHanddle>();
  return holder && holder->CurrentGun ? holder->CurrentGun.get() : nullptr;
}

bool SceneView::rocket_launcher_in_hand() const {
  game::Gun* g = current_gun();
  return g && g->is_rocket_launcher;
}

bool SceneView::scope_up() const { return game::Gun::Zooming; }

// ---- enemies -------------------------------------------------------------------------------------

std::vector<Target> SceneView::targets() const {
  // Soldiers come first, then vehicles, with no sorting by distance and no test of sight; callers
  // check in_sight themselves.
  std::vector<Target> out;
  eng::Vec3 from = eye();
  for (eng::Object* s : world_.find_all_with_tag(game::tags::enemy_soldier)) {
    Target t;
    t.root = s;
    eng::Object* zone = nullptr;
    s->visit([&](eng::Object& o) {
      if (!zone && o.compare_tag(game::tags::head) && o.active_in_hierarchy()) zone = &o;
    });
    // Set before the fallbacks below, so a chest or a head found merely by name is aimed at
    // without being reported as a head.
    t.head = zone != nullptr;
    // A head already shot once no longer counts as one; aim at the chest then.
    if (!zone) zone = s->find_descendant("chest");
    if (!zone) zone = s->find_descendant("head");
    // With no zone at all the aim goes 1.3 above the soldier's position: one at (10, 0, 50) is
    // aimed at (10, 1.3, 50).
    t.aim_point = zone ? collider_middle(*zone) : s->position() + eng::Vec3(0, 1.3f, 0);
    t.distance = glm::length(t.aim_point - from);
    out.push_back(t);
  }
  for (eng::Object* v : world_.find_all_with_tag(game::tags::enemy)) {
    Target t;
    t.root = v;
    t.vehicle = true;
    eng::Object* body = nullptr;
    // The first active object with a collider, in visiting order, stands for the vehicle's body.
    v->visit([&](eng::Object& o) {
      if (!body && o.get_component<eng::Collider>() && o.active_in_hierarchy()) body = &o;
    });
    t.aim_point = body ? collider_middle(*body) : v->position();
    t.distance = glm::length(t.aim_point - from);
    out.push_back(t);
  }
  return out;
}

bool SceneView::in_sight(const Target& t) const {
  if (!t.root) return false;
  eng::Vec3 from = eye();
  eng::Vec3 d = t.aim_point - from;
  float len = glm::length(d);
  // The lower bound also protects the division by len below.
  if (len < 0.01f || len > kSightReach) return false;
  // The ray runs one unit past the aim point, 51 for a target 50 away, so a surface slightly
  // behind that point is still reached. The nearest hit decides, and any part of the same enemy
  // will do.
  auto hit = eng::PhysicsSystem::of(world_).raycast(from, d / len, len + 1.f, kSightMask);
  if (!hit || !hit->collider_object) return false;
  return enemy_root(*hit->collider_object) == t.root.get();
}

CentreHit SceneView::centre_ray() const {
  CentreHit out;
  eng::render::Camera* c = camera();
  if (!c) return out;
  // Halves can be fractional: a height of 1125 gives 562.5, floored to 562 below to match the
  // rifle's pixel.
  eng::Vec2 mid = screen_size() * 0.5f;
  // The rifle's own ray: through the screen's centre, integer halves of the screen size.
  eng::render::Ray ray = c->screen_point_to_ray(eng::Vec3(std::floor(mid.x), std::floor(mid.y), 0.f));
  auto hit = eng::PhysicsSystem::of(world_).raycast(ray.origin, ray.direction, kSightReach, kSightMask);
  if (!hit || !hit->collider_object) return out;
  // Scenery leaves root null while distance is still filled in, so callers must test root to know
  // an enemy is under the sight.
  out.root = enemy_root(*hit->collider_object);
  out.head = hit->collider_object->compare_tag(game::tags::head);
  out.distance = hit->distance;
  return out;
}

}  // namespace sniper_autoplay
