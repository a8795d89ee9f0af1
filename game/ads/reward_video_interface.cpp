/*
 * Pays the player for watching a rewarded video. A press opens the video, and its outcome comes
 * back to on_video_done(), which either sends a message to the object tagged ingamegui or adds
 * coins to the stored total, depending on is_double_coins. On phones refresh() ties the button's
 * active state to whether a video is available.
 */
#include "game/ads/reward_video_interface.h"

#include "engine/platform/device_info.h"
#include "engine/platform/prefs_store.h"
#include "game/ads/ad_requests.h"
#include "game/names.h"

namespace game::ads {

ENGINE_REGISTER(reward_video_interface)

void reward_video_interface::describe(eng::TypeBuilder<reward_video_interface>& t) {
  using R = reward_video_interface;
  t.field("is_double_coins", &R::is_double_coins);
  t.field("is_any_panel_to_enable", &R::is_any_panel_to_enable);
  t.field("random_coins_or_not", &R::random_coins_or_not);
  t.field("how_much_coins_to_give", &R::how_much_coins_to_give);
  t.field("random_range_start", &R::random_range_start);
  t.field("random_range_end", &R::random_range_end);
  t.field("panel_to_enable_for_reward", &R::panel_to_enable_for_reward);
  t.field("coins_text", &R::coins_text);
  t.op("double_coins_pressed", &R::double_coins_pressed);
  t.op("panel_close_button", &R::panel_close_button);
}

void reward_video_interface::refresh() {
  auto p = eng::device::platform();
  // On other platforms the button keeps whatever active state it already has.
  if (p != eng::device::Platform::Android && p != eng::device::Platform::IPhone) return;
  object().set_active(rewarded_video_available(world()));
}

void reward_video_interface::double_coins_pressed() {
  // Hidden before the video opens, so the doubling cannot be requested twice; a video that is not
  // completed does not bring it back.
  if (is_double_coins) object().set_active(false);
  // The callback runs after this call has returned, so it holds a Ref and tests it in case the
  // button is gone by then.
  eng::Ref<reward_video_interface> self(this);
  show_rewarded_video(world(), [self](bool completed, const std::string& network) {
    if (self) self->on_video_done(completed, network);
  });
}

void reward_video_interface::on_video_done(bool completed, const std::string&) {
  if (!completed) return;
  if (is_double_coins) {
    world().send_to_tagged(tags::ingamegui, "reward_video_add_coins", {}, eng::MessageOptions::DontRequireReceiver);
    object().set_active(false);
    return;
  }
  if (!is_any_panel_to_enable) return;
  if (panel_to_enable_for_reward) panel_to_enable_for_reward->set_active(true);
  int coins = how_much_coins_to_give;
  // The end is excluded: 0 and 10 give 0 to 9. An empty or reversed range, such as 5 and 5, pays
  // the start value without drawing.
  if (random_coins_or_not) coins = random_range_end > random_range_start ? eng::Random::range(random_range_start, random_range_end) : random_range_start;
  if (coins_text) coins_text->text = std::to_string(coins);
  eng::prefs().set_int(keys::total_coins, eng::prefs().get_int(keys::total_coins, 0) + coins);
}

void reward_video_interface::panel_close_button() { object().set_active(false); }

}  // namespace game::ads
