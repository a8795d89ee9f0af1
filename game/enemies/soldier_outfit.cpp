#include "game/enemies/soldier_outfit.h"

#include <vector>

#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"

namespace game {

ENGINE_REGISTER(soldier_outfit)

void soldier_outfit::describe(eng::TypeBuilder<soldier_outfit>& t) {
  t.field("uniform_color", &soldier_outfit::uniform_color);
  t.field("skin_color", &soldier_outfit::skin_color);
  t.field("rifle", &soldier_outfit::rifle);
  t.field("muzzle_flash", &soldier_outfit::muzzle_flash);
  t.field("weapon_bone", &soldier_outfit::weapon_bone);
  t.field("muzzle_bone", &soldier_outfit::muzzle_bone);
}

void soldier_outfit::awake() {
  dress_bones();
  attach(rifle, weapon_bone);
  attach(muzzle_flash, muzzle_bone);
}

void soldier_outfit::dress_bones() {
  // Collected first: the meshes are new children of the bones being walked.
  std::vector<eng::Collider*> bones;
  object().visit([&](eng::Object& o) {
    if (auto* c = o.get_component<eng::Collider>(); c && !c->is_trigger) bones.push_back(c);
  });
  for (eng::Collider* c : bones) {
    eng::render::PrimitiveDesc look;
    eng::Color color = uniform_color;
    eng::Quat turn = eng::kIdentity;
    if (auto* capsule = dynamic_cast<eng::CapsuleCollider*>(c)) {
      look.shape = eng::render::Shape::Capsule;
      look.radius = capsule->radius;
      look.height = capsule->height;
      // Primitive capsules stand along +Y; turn them onto the collider's axis.
      if (capsule->direction == 0) turn = eng::euler(0, 0, 90);
      if (capsule->direction == 2) turn = eng::euler(90, 0, 0);
    } else if (auto* sphere = dynamic_cast<eng::SphereCollider*>(c)) {
      look.shape = eng::render::Shape::Sphere;
      look.radius = sphere->radius;
      color = skin_color;
    } else if (auto* box = dynamic_cast<eng::BoxCollider*>(c)) {
      look.shape = eng::render::Shape::Box;
      look.size = box->size;
    } else {
      continue;
    }
    eng::Object& skin = world().create("look", &c->object());
    skin.set_local_position(c->center);
    skin.set_local_rotation(turn);
    auto* r = skin.add_component<eng::render::MeshRenderer>();
    r->primitive = look;
    r->color = color;
  }
}

void soldier_outfit::attach(const std::shared_ptr<const eng::Template>& part, const std::string& bone) {
  if (!part) return;
  eng::Object* at = object().find(bone);
  if (!at) {
    eng::log::print("soldier_outfit: no bone '" + bone + "' for " + part->id());
    return;
  }
  world().instantiate(*part, at);
}

}  // namespace game
