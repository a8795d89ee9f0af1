#pragma once
// Small components the scenes put on effect objects, debris, level geometry and interface panels:
// switch an object off after a while, show a mesh a moment after creation, leave the parent, tag
// level geometry for the bullets, land a paratrooper, and slide interface elements into place.
// Each acts on its own object (or its own children), except where it says otherwise.
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"

namespace eng::render {
class MeshRenderer;
}

namespace game {

// Each time its object is enabled: deactivates it again after `lifeTime` game seconds.
class DisableAfterTime : public eng::Component {
  ENGINE_COMPONENT(DisableAfterTime)
 public:
  float lifeTime = 4;
  void on_enable() override;
  static void describe(eng::TypeBuilder<DisableAfterTime>& t);

 private:
  eng::Routine switch_off();
};

// Each time its object is enabled: calls `disable` after `disable_after` seconds.
class diable_after : public eng::Component {
  ENGINE_COMPONENT(diable_after)
 public:
  float disable_after = 1.5f;
  void disable() { object().set_active(false); }
  void on_enable() override { invoke("disable", disable_after); }
  static void describe(eng::TypeBuilder<diable_after>& t);
};

// Hides its mesh on creation and shows it 0.03 s after its first frame (leaving its parent first,
// unless it rides a boat).
class enable_after : public eng::Component {
  ENGINE_COMPONENT(enable_after)
 public:
  static constexpr float kShowAfter = 0.03f;
  bool is_boat = false;
  eng::Ref<eng::render::MeshRenderer> mesh;
  void awake() override;
  void start() override;
  void enable_mesh();
  void destroy() {}  // kept for scenes that call it; the mesh stays
  static void describe(eng::TypeBuilder<enable_after>& t);
};

// First frame: the object leaves its parent (it becomes top-level, keeping its place).
class disbale_parent : public eng::Component {
  ENGINE_COMPONENT(disbale_parent)
 public:
  void start() override { object().set_parent(nullptr, true); }
  static void describe(eng::TypeBuilder<disbale_parent>&) {}
};
class remove_parent : public eng::Component {
  ENGINE_COMPONENT(remove_parent)
 public:
  void start() override { object().set_parent(nullptr, true); }
  static void describe(eng::TypeBuilder<remove_parent>&) {}
};

// First frame: every untagged object with a collider, here and below, gets `tagToAssign`.
class AutoTag : public eng::Component {
  ENGINE_COMPONENT(AutoTag)
 public:
  std::string tagToAssign;
  void start() override;
  static void describe(eng::TypeBuilder<AutoTag>& t);
};

// First frame: every untagged object of the level layout ("env") with a box or mesh collider
// becomes a "blocker" that stops bullets.
class AutoBlockerTag : public eng::Component {
  ENGINE_COMPONENT(AutoBlockerTag)
 public:
  void start() override;
  static void describe(eng::TypeBuilder<AutoBlockerTag>&) {}
};

// A paratrooper: falls under gravity, and 4 s later drops the canopy and starts shooting.
class Parachute : public eng::Component {
  ENGINE_COMPONENT(Parachute)
 public:
  static constexpr float kLanding = 4.f;
  eng::Ref<eng::Object> parachute;
  void start() override;
  void shoot();
  static void describe(eng::TypeBuilder<Parachute>& t);
};

// Slides an interface element into place along a curve, and shows the next elements when 40 %
// of the slide is done. While the game is paused (time scale 0.1 or less) it advances by a fixed
// step per frame, so that panels over a paused game still arrive.
class curveMove : public eng::Component {
  ENGINE_COMPONENT(curveMove)
 public:
  static constexpr float kShowNextAt = 0.4f;
  static constexpr float kPausedStep = 0.025f;
  eng::AnimationCurve curve;
  float speed = 1;
  bool QuickSlideOnEnable = true;
  eng::Vec3 quickSlideDistance{-200.f, 0.f, 0.f};
  std::vector<eng::Ref<eng::Object>> next_obj;
  bool effect_completed_msg = false;

  eng::Vec3 targetToReach{0.f};
  float incrementStep = 0;
  bool first_time = true;
  bool once = false;

  void awake() override;
  void start() override;
  void on_enable() override;
  void update() override;
  static void describe(eng::TypeBuilder<curveMove>& t);

 private:
  void begin_slide();
};

}  // namespace game
