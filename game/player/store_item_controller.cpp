/*
 * Keeps the player's counts of air strikes, medic packs, shields and rockets, mirrored between the
 * preferences store, this component's fields and the in-game GUI. awake creates missing entries
 * before start reads them. Using an item checks its count, lowers it, writes it back at once and
 * refreshes the GUI, so the stored number follows each use. Code that changes the store elsewhere
 * has to call calculate_variable_values for the fields to catch up.
 */
#include "game/player/store_item_controller.h"

#include "engine/platform/prefs_store.h"
#include "engine/render/camera.h"
#include "game/ui/InGameGUI.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(store_item_controller)

namespace {
constexpr const char* kAirStrikes = "air_strike_count";
constexpr const char* kMedicPacks = "medic_pack_count";
constexpr const char* kShields = "shield_count";
constexpr const char* kRockets = "rocket_count";
// Where the strike jet starts, relative to the player.
const eng::Vec3 kJetOffset{-10.f, -2.f, 0.f};

void seed(const char* key, int value) {
  // Only a missing key is written, so counts from earlier sessions, including a count of 0, are
  // kept.
  if (!eng::prefs().has_key(key)) eng::prefs().set_int(key, value);
}
}  // namespace

void store_item_controller::describe(eng::TypeBuilder<store_item_controller>& t) {
  t.field("air_strike_count", &store_item_controller::air_strike_count);
  t.field("medic_pack_count", &store_item_controller::medic_pack_count);
  t.field("shield_count", &store_item_controller::shield_count);
  t.field("rocket_count", &store_item_controller::rocket_count);
  t.field("jet", &store_item_controller::jet);
  t.op("calculate_variable_values", &store_item_controller::calculate_variable_values);
  t.op("set_gui_values", &store_item_controller::set_gui_values);
  t.op("bombard_enemies", &store_item_controller::bombard_enemies);
  t.op("consume_air_strike", &store_item_controller::consume_air_strike);
  t.op("use_medic_kit", &store_item_controller::use_medic_kit);
  t.op("consume_rocket", &store_item_controller::consume_rocket);
}

void store_item_controller::awake() { set_player_prefs(); }

void store_item_controller::set_player_prefs() {
  seed(kAirStrikes, 1);
  seed(kMedicPacks, 1);
  seed(kShields, 0);
  seed(kRockets, 1);
}

void store_item_controller::start() {
  calculate_variable_values();
  if (eng::Object* gui = world().find_with_tag(tags::ingamegui)) gui_script = gui->get_component<InGameGUI>();
  // Needed although calculate_variable_values can refresh the GUI too: on the first call above
  // gui_script may not have been found yet.
  set_gui_values();
  can_bombar = true;
  player = world().find_with_tag(tags::player);
}

void store_item_controller::calculate_variable_values() {
  eng::PrefsStore& p = eng::prefs();
  air_strike_count = p.get_int(kAirStrikes);
  medic_pack_count = p.get_int(kMedicPacks);
  shield_count = p.get_int(kShields);
  rocket_count = p.get_int(kRockets);
  if (gui_script) set_gui_values();
}

void store_item_controller::set_gui_values() {
  if (gui_script) gui_script->set_items_gui_values(air_strike_count, medic_pack_count, shield_count, rocket_count);
}

void store_item_controller::bombard_enemies() {
  // can_fire_air acts as a lock: while it is true a strike counts as under way and further calls
  // are ignored.
  if (air_strike_count <= 0 || can_fire_air) return;
  if (!jet) {
    // Without a jet nothing would ever end the strike: keep the strike and the lock for later.
    eng::log::print("air strike jet is missing");
    return;
  }
  can_fire_air = true;
  // The strike is aimed at the player, or at the main camera when there is no player, or at the
  // world origin when there is neither.
  eng::Vec3 anchor(0.f);
  if (eng::Object* p = world().find_with_tag(tags::player)) anchor = p->position();
  else if (eng::render::Camera* cam = eng::render::Camera::main(world())) anchor = cam->object().position();
  // For a player at (20, 5, 8) the jet appears at (10, 3, 8) and is then turned to face the
  // player.
  eng::Object& strike = world().instantiate(*jet, anchor + kJetOffset, eng::kIdentity);
  strike.look_at(anchor);
  // Paid for only once the jet exists, so the early returns above cost nothing.
  consume_air_strike();
}

void store_item_controller::consume_air_strike() {
  // The check keeps the count from going below zero when this operation is called on its own.
  if (air_strike_count > 0) {
    air_strike_count -= 1;
    eng::prefs().set_int(kAirStrikes, air_strike_count);
  }
  set_gui_values();
}

void store_item_controller::use_medic_kit() {
  // Without a player there is nobody to heal, so the pack is not used up.
  if (!player || medic_pack_count <= 0) return;
  player->send_message("use_medic_kit");
  medic_pack_count -= 1;
  eng::prefs().set_int(kMedicPacks, medic_pack_count);
  set_gui_values();
}

void store_item_controller::consume_rocket() {
  if (!player || rocket_count <= 0) return;
  // Only the count changes here; unlike the medic kit, no message goes to the player.
  rocket_count -= 1;
  eng::prefs().set_int(kRockets, rocket_count);
  set_gui_values();
}

}  // namespace game
