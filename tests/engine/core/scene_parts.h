#pragma once
// A component with one field of every kind a scene file can set, for the loader tests.
#include <memory>
#include <nlohmann/json.hpp>  // the raw Json field is held by value
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "tests/engine/core/probe.h"

namespace core_test {

enum class GadgetMode { Off, Single, Burst };

class Gadget : public eng::Component {
  ENGINE_COMPONENT(Gadget)
 public:
  int count = 0;
  float speed = 0;
  bool armed = false;
  std::string title;
  eng::Vec3 offset{0.f};
  eng::Vec4 tint{1.f};
  eng::Quat aim = eng::kIdentity;
  eng::Ref<eng::Object> target;
  eng::Ref<Probe> buddy;
  std::vector<int> codes;
  std::shared_ptr<const eng::Template> spawn;
  GadgetMode mode = GadgetMode::Off;
  eng::Json extra;

  static void describe(eng::TypeBuilder<Gadget>& t) {
    t.field("count", &Gadget::count);
    t.field("speed", &Gadget::speed);
    t.field("armed", &Gadget::armed);
    t.field("title", &Gadget::title);
    t.field("offset", &Gadget::offset);
    t.field("tint", &Gadget::tint);
    t.field("aim", &Gadget::aim);
    t.field("target", &Gadget::target);
    t.field("buddy", &Gadget::buddy);
    t.field("codes", &Gadget::codes);
    t.field("spawn", &Gadget::spawn);
    t.field("mode", &Gadget::mode);
    t.field("extra", &Gadget::extra);
  }
};

}  // namespace core_test
