#pragma once
// Small store-screen helpers around the equipped weapon's statistics: the scope magnification
// label (10 x the stability level followed by "X") and a development print of the statistics.
#include <string>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

// "30X" for stability level 3.
std::string magnification_text(int stability_level);

class test : public eng::Component {
  ENGINE_COMPONENT(test)
 public:
  eng::Ref<eng::ui::Text> text;  // this object's label when not set

  void start() override;
  static void describe(eng::TypeBuilder<test>& t);
};

class test_weapon_selection : public eng::Component {
  ENGINE_COMPONENT(test_weapon_selection)
 public:
  void start() override;
  static void describe(eng::TypeBuilder<test_weapon_selection>& t) {}
};

}  // namespace game
