/*
 * Writes the scope magnification into a label and logs the equipped weapon's statistics, both read
 * from the shared game_data when the component starts.
 */
#include "game/session/weapon_stat_labels.h"

#include "game/session/game_data.h"

namespace game {

ENGINE_REGISTER(test)
ENGINE_REGISTER(test_weapon_selection)

std::string magnification_text(int stability_level) { return std::to_string(10 * stability_level) + "X"; }

void test::describe(eng::TypeBuilder<test>& t) { t.field("text", &test::text); }

void test::start() {
  // An assigned label wins over the one on this object; with neither, nothing is written. A zoom
  // of 4 reads "40X".
  eng::ui::Text* label = text ? text.get() : object().get_component<eng::ui::Text>();
  if (label) label->text = magnification_text(eng::Instance<game_data>()->zoom);
}

void test_weapon_selection::start() {
  game_data* d = eng::Instance<game_data>();
  eng::log::print("Weapon no = " + std::to_string(d->get_ist_weapon_no()));
  eng::log::print("clip size = " + std::to_string(d->ist_clip_size));
  eng::log::print("damage = " + std::to_string(d->ist_damage));
  eng::log::print("zoom = " + std::to_string(d->zoom));
}

}  // namespace game
