/*
 * Builds a soldier's visible body at run time out of primitive meshes. awake() takes the level's
 * colours if it finds them, covers the solid capsule, sphere and box colliders with matching
 * shapes, adds the fixed gear table and puts the rifle and muzzle flash on their bones. Each mesh
 * built here is recorded in pieces_ with its part, so wear() can recolour the soldier when start()
 * finds the dress only later.
 */
#include "game/enemies/soldier_outfit.h"

#include <string_view>

#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/soldier_dress.h"

namespace game {

ENGINE_REGISTER(soldier_outfit)

namespace {

using Part = soldier_outfit::Part;
using eng::render::Shape;

// Gear worn over the rig's bones, in the bone's own space (bones hang down -Y, the soldier faces
// +Z). Sizes are a little larger than the colliders under them, so the silhouette reads as a
// helmeted, armoured soldier from far away without leaving the hit zones.
struct Gear {
  std::string_view bone;
  Shape shape;
  eng::Vec3 size;  // box edges; a sphere's radius in x
  eng::Vec3 at;
  eng::Vec3 stretch;
  Part part;
};

constexpr Gear kGear[] = {
    {"head", Shape::Sphere, {0.135f, 0, 0}, {0, 0.145f, -0.005f}, {1.f, 0.72f, 1.08f}, Part::helmet},
    {"head", Shape::Box, {0.27f, 0.035f, 0.3f}, {0, 0.12f, 0.f}, {1, 1, 1}, Part::helmet},
    {"chest", Shape::Box, {0.34f, 0.34f, 0.32f}, {0, 0.06f, 0.01f}, {1, 1, 1}, Part::vest},
    {"chest", Shape::Box, {0.26f, 0.32f, 0.14f}, {0, 0.08f, -0.2f}, {1, 1, 1}, Part::vest},
    {"hips", Shape::Box, {0.34f, 0.07f, 0.27f}, {0, 0.07f, 0.f}, {1, 1, 1}, Part::vest},
    {"lower_leg_l", Shape::Box, {0.13f, 0.14f, 0.25f}, {0, -0.44f, 0.04f}, {1, 1, 1}, Part::boots},
    {"lower_leg_r", Shape::Box, {0.13f, 0.14f, 0.25f}, {0, -0.44f, 0.04f}, {1, 1, 1}, Part::boots},
    {"lower_arm_l", Shape::Sphere, {0.055f, 0, 0}, {0, -0.29f, 0.f}, {1, 1, 1}, Part::skin},
    {"lower_arm_r", Shape::Sphere, {0.055f, 0, 0}, {0, -0.29f, 0.f}, {1, 1, 1}, Part::skin},
};

// Any name containing "leg" counts, so lower_leg_l gets trousers while chest gets the uniform.
bool below_the_belt(std::string_view bone) {
  return bone == "hips" || bone.find("leg") != std::string_view::npos;
}

}  // namespace

void soldier_outfit::describe(eng::TypeBuilder<soldier_outfit>& t) {
  t.field("uniform_color", &soldier_outfit::uniform_color);
  t.field("trousers_color", &soldier_outfit::trousers_color);
  t.field("vest_color", &soldier_outfit::vest_color);
  t.field("helmet_color", &soldier_outfit::helmet_color);
  t.field("boots_color", &soldier_outfit::boots_color);
  t.field("skin_color", &soldier_outfit::skin_color);
  t.field("rifle", &soldier_outfit::rifle);
  t.field("muzzle_flash", &soldier_outfit::muzzle_flash);
  t.field("weapon_bone", &soldier_outfit::weapon_bone);
  t.field("muzzle_bone", &soldier_outfit::muzzle_bone);
}

void soldier_outfit::awake() {
  // Colours come first because add_piece() copies them into each renderer; no piece exists yet, so
  // wear() has nothing to recolour here.
  if (const soldier_dress* dress = soldier_dress::for_soldier(object())) {
    wear(*dress);
  }
  dress_bones();
  add_gear();
  attach(rifle, weapon_bone);
  attach(muzzle_flash, muzzle_bone);
}

void soldier_outfit::start() {
  // Woken before the level's layout was in place: the dress is there by the first frame.
  if (dressed_by_level_) return;
  if (const soldier_dress* dress = soldier_dress::for_soldier(object())) wear(*dress);
}

const eng::Color& soldier_outfit::color_of(Part p) const {
  switch (p) {
    case Part::trousers: return trousers_color;
    case Part::vest: return vest_color;
    case Part::helmet: return helmet_color;
    case Part::boots: return boots_color;
    case Part::skin: return skin_color;
    // Leaves the switch to share the final return, which also covers a value outside the enum.
    case Part::uniform: break;
  }
  return uniform_color;
}

void soldier_outfit::wear(const soldier_dress& dress) {
  uniform_color = dress.uniform;
  trousers_color = dress.trousers;
  vest_color = dress.vest;
  helmet_color = dress.helmet;
  boots_color = dress.boots;
  skin_color = dress.skin;
  dressed_by_level_ = true;
  for (auto& [renderer, part] : pieces_)
    if (renderer) renderer->color = color_of(part);
}

// The piece is created under the bone and so follows its movement. Only the colour is set here;
// the caller fills in shape and placement.
eng::render::MeshRenderer& soldier_outfit::add_piece(eng::Object& bone, Part part) {
  eng::Object& look = world().create("look", &bone);
  auto* r = look.add_component<eng::render::MeshRenderer>();
  r->color = color_of(part);
  pieces_.emplace_back(r, part);
  return *r;
}

void soldier_outfit::dress_bones() {
  // Collected first: the meshes are new children of the bones being walked.
  std::vector<eng::Collider*> bones;
  object().visit([&](eng::Object& o) {
    // Triggers get no mesh, as they are not part of the solid body.
    if (auto* c = o.get_component<eng::Collider>(); c && !c->is_trigger) bones.push_back(c);
  });
  for (eng::Collider* c : bones) {
    eng::render::PrimitiveDesc look;
    // The name decides only for capsules and boxes; a sphere is painted as skin whatever its bone.
    Part part = below_the_belt(c->object().name()) ? Part::trousers : Part::uniform;
    eng::Quat turn = eng::kIdentity;
    if (auto* capsule = dynamic_cast<eng::CapsuleCollider*>(c)) {
      look.shape = Shape::Capsule;
      look.radius = capsule->radius;
      look.height = capsule->height;
      // Primitive capsules stand along +Y; turn them onto the collider's axis.
      if (capsule->direction == 0) turn = eng::euler(0, 0, 90);
      // A collider along Z needs a quarter turn about X; one along Y keeps the identity turn.
      if (capsule->direction == 2) turn = eng::euler(90, 0, 0);
    } else if (auto* sphere = dynamic_cast<eng::SphereCollider*>(c)) {
      look.shape = Shape::Sphere;
      look.radius = sphere->radius;
      part = Part::skin;
    } else if (auto* box = dynamic_cast<eng::BoxCollider*>(c)) {
      look.shape = Shape::Box;
      look.size = box->size;
    } else {
      continue;
    }
    eng::render::MeshRenderer& r = add_piece(c->object(), part);
    r.primitive = look;
    // The mesh sits under the collider's own object, so the collider's centre serves unchanged as
    // its local position.
    r.object().set_local_position(c->center);
    r.object().set_local_rotation(turn);
  }
}

void soldier_outfit::add_gear() {
  for (const Gear& g : kGear) {
    eng::Object* bone = nullptr;
    object().visit([&](eng::Object& o) {
      // The first object with both the name and a collider wins; a same-named object without a
      // collider is passed over.
      if (!bone && o.name() == g.bone && o.get_component<eng::Collider>()) bone = &o;
    });
    if (!bone) continue;  // a rig without that bone goes without that piece
    eng::render::MeshRenderer& r = add_piece(*bone, g.part);
    r.primitive.shape = g.shape;
    if (g.shape == Shape::Sphere) {
      r.primitive.radius = g.size.x;
      r.primitive.segments = 14;
      r.primitive.rings = 8;
    } else {
      r.primitive.size = g.size;
    }
    r.object().set_local_position(g.at);
    r.object().set_local_scale(g.stretch);
  }
}

void soldier_outfit::attach(const std::shared_ptr<const eng::Template>& part, const std::string& bone) {
  // No template means nothing to attach and is silent; a missing bone is logged, and the soldier
  // goes without that part.
  if (!part) return;
  eng::Object* at = object().find(bone);
  if (!at) {
    eng::log::print("soldier_outfit: no bone '" + bone + "' for " + part->id());
    return;
  }
  world().instantiate(*part, at);
}

}  // namespace game
