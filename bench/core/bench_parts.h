#pragma once
// Components the core benchmarks use.
#include <string>

#include "engine/core/core.h"

namespace core_bench {

// What a direct call goes through: an ordinary virtual function.
class Damageable {
 public:
  virtual ~Damageable() = default;
  virtual void damage_is(float amount) = 0;
};

class Target : public eng::Component, public Damageable {
  ENGINE_COMPONENT(Target)
 public:
  float health = 100;
  void damage_is(float amount) override { health -= amount; }
  static void describe(eng::TypeBuilder<Target>& t) {
    t.field("health", &Target::health);
    t.op("damage_is", &Target::damage_is);
  }
};

// A component with several fields and a reference, like a typical scene component.
class Crate : public eng::Component {
  ENGINE_COMPONENT(Crate)
 public:
  int count = 0;
  float mass = 1;
  std::string label;
  eng::Vec3 offset{0.f};
  eng::Ref<eng::Object> next;
  void open() {}
  static void describe(eng::TypeBuilder<Crate>& t) {
    t.field("count", &Crate::count);
    t.field("mass", &Crate::mass);
    t.field("label", &Crate::label);
    t.field("offset", &Crate::offset);
    t.field("next", &Crate::next);
    t.op("open", &Crate::open);
  }
};

}  // namespace core_bench
