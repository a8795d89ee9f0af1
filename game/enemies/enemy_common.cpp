/*
 * Stateless helpers for turning and moving objects by hand, finding the player and camera by tag,
 * and reaching other components through their registered names. Lookups that find nothing give
 * null, false or an empty list, or do nothing, so callers need to check only the results they use.
 */
#include "game/enemies/enemy_common.h"

#include "engine/render/camera_shake.h"

namespace game::enemy_common {

void face_flat(eng::Object& o, const eng::Vec3& target) {
  eng::Vec3 d = target - o.position();
  d.y = 0;
  // A target straight above or below leaves no horizontal direction, so the heading is kept.
  if (eng::length(d) < 1e-5f) return;
  o.set_rotation(eng::look_rotation(eng::normalized(d)));
}

void step_toward(eng::Object& o, const eng::Vec3& target, float max_step) {
  o.set_position(eng::move_towards(o.position(), target, max_step));
}

eng::Object* player(eng::World& w) { return w.find_with_tag("Player"); }

eng::Object* main_camera(eng::World& w) {
  // The fallback can itself be null when no player exists.
  if (eng::Object* cam = w.find_with_tag("MainCamera")) return cam;
  return player(w);
}

void play_cue(eng::World& w, std::string_view cue) {
  if (eng::Object* cues = w.find_with_tag("interactive_sound")) cues->send_message(cue);
}

void shake_main_camera(eng::World& w) {
  eng::Object* cam = w.find_with_tag("MainCamera");
  if (!cam) return;
  if (auto* shake = cam->get_component<eng::render::CameraShake>()) {
    // A shake still running is cut short so that this hit gets its own.
    if (shake->enabled()) shake->set_enabled(false);
    shake->set_enabled(true);
  }
}

// An unknown operation returns false silently, while one that exists but fails is also logged.
bool call_op(eng::Component& c, std::string_view op, const eng::Value& arg) {
  const eng::OpInfo* info = c.type().find_op(op);
  if (!info) return false;
  std::string why;
  if (!info->call(c, arg, why)) {
    eng::log::error(std::string(op) + " on " + c.type().name + ": " + why);
    return false;
  }
  return true;
}

std::vector<eng::Object*> object_list_field(eng::World& w, const eng::Component& c, std::string_view field) {
  std::vector<eng::Object*> out;
  const eng::FieldInfo* f = c.type().find_field(field);
  if (!f) return out;
  // The field describes itself as "[path, path, ...]" with object paths from their roots.
  std::string text = f->text(c);
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return out;
  std::string_view body(text);
  body = body.substr(1, body.size() - 2);
  // For "[a/b, null, c]" the body is "a/b, null, c": a/b and c are looked up, null is skipped, and
  // the loop ends when no comma is left. A path containing ", " would be split in two.
  while (!body.empty()) {
    size_t comma = body.find(", ");
    std::string_view item = body.substr(0, comma);
    if (item != "null" && !item.empty())
      if (eng::Object* o = w.find(item)) out.push_back(o);
    if (comma == std::string_view::npos) break;
    body.remove_prefix(comma + 2);
  }
  return out;
}

}  // namespace game::enemy_common
