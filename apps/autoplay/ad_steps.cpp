/*
 * Clears ads by touch and tallies what it met. Each step call first lets clear_overlays finish a
 * pending tap or deal with a covering ad; only when nothing covers the screen does it try the
 * double-coins button, and after a run of quiet frames it reports completion. Taps span frames
 * through pressing_, and closing_ with closing_counter_ remembers which ad to count once it
 * disappears. clear_overlays can also be called by itself, before step ever runs.
 */
#include "apps/autoplay/ad_steps.h"

#include "apps/autoplay/scene_view.h"
#include "engine/core/core.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/ui.h"
#include "game/ads/Advertisements.h"
#include "game/ads/Custom_Interstitial.h"
#include "game/ads/ad_views.h"
#include "game/ads/web_ad_adapter.h"

namespace sniper_autoplay {
namespace {

constexpr double kGiveUpAfter = 20.0;  // unscaled seconds after the level's end
constexpr int kQuietFrames = 90;       // nothing to do for this long: done
// A rewarded video still on its way from the ad server is worth a short real-time wait: with a
// fixed frame time the panel's frames pass far faster than the server answers.
constexpr auto kVideoWait = std::chrono::seconds(3);

bool shown(eng::Object* o) { return o && o->active_in_hierarchy(); }

}  // namespace

bool AdSteps::tap(eng::Object* o) {
  const std::optional<eng::Vec2> at = control_point(o);
  if (!at) return false;
  // Only what a finger would reach: not a control under another screen's panel.
  eng::ui::Graphic* top = eng::ui::UiSystem::of(world_).raycast(*at);
  if (!top || !(&top->object() == o || top->object().is_child_of(*o))) return false;
  // True means the control can be reached, even if the finger cannot change this frame; callers
  // then carry on as for a tap.
  if (!fingers_.can_change(Finger::hand)) return true;
  if (!fingers_.is_down(Finger::hand)) {
    fingers_.press(Finger::hand, *at);
    pressing_ = true;
  }
  return true;
}

void AdSteps::closing(eng::Object& ad, int& counter) {
  closing_ = eng::Ref<eng::Object>(&ad);
  closing_counter_ = &counter;
}

bool AdSteps::clear_overlays() {
  // Counting waits until the ad is destroyed or inactive, so repeated taps on one close button
  // still add one. Clearing the pointer stops a second count.
  if (closing_counter_ && (!closing_ || !closing_->active_in_hierarchy())) {
    ++*closing_counter_;
    closing_counter_ = nullptr;
  }
  if (pressing_) {  // a tap is a press and, the next frame, a lift
    if (fingers_.can_change(Finger::hand)) {
      fingers_.lift(Finger::hand);
      pressing_ = false;
    }
    // Reports busy even in the frame of the lift, so no new press starts in that frame.
    return true;
  }
  if (eng::Object* full = world_.find(game::ads::ad_fullscreen_view::kName)) {
    auto* view = full->get_component<game::ads::ad_fullscreen_view>();
    if (view && view->is_video() && view->remaining() > 0) return true;  // watch it to the end
    if (tap(full->find("ad_close"))) closing(*full, view && view->is_video() ? videos_watched_ : interstitials_closed_);
    return true;
  }
  auto* promo_view = world_.find_object_of_type<game::ads::Custom_Interstitial>();
  if (eng::Object* promo = promo_view && promo_view->inst_bg ? &promo_view->inst_bg->object() : nullptr; shown(promo)) {
    if (tap(promo->find("close_button"))) closing(*promo, promo_closed_);
    return true;
  }
  return false;
}

bool AdSteps::video_on_its_way() const {
  for (auto* adapter : world_.find_objects_of_type<game::ads::web_ad_adapter>())
    if (adapter->loading(game::ads::SupportedAdTypes::Rewarded)) return true;
  return false;
}

bool AdSteps::step() {
  const double now = world_.time().unscaled_time;
  if (started_ < 0) started_ = now;
  if (world_.find(game::ads::ad_banner_view::kName)) banner_seen_ = true;
  if (eng::Object* promo = world_.find("ingamegui/custom_banner/banner_obj"); shown(promo)) promo_banner_seen_ = true;
  // Checked before the overlays, so an ad that stays open cannot prolong the run. Leaving here
  // keeps coins_after_video_ at -1.
  if (now - started_ > kGiveUpAfter) return true;
  if (clear_overlays()) {
    quiet_frames_ = 0;
    return false;
  }
  if (!double_pressed_) {
    auto* ads = game::ads::Advertisements::existing();
    eng::Object* button = world_.find("ingamegui/level_success_panel/double_coins_button");
    if (ads && ads->IsRewardVideoAvailable() && shown(button)) {
      // Read before the tap, so that the stored balance cannot include the video's reward.
      int coins = eng::prefs().get_int("total_coins");
      if (tap(button)) {
        double_pressed_ = true;
        coins_before_video_ = coins;
      }
      quiet_frames_ = 0;
      return false;
    }
    if (ads && shown(button) && video_on_its_way()) {
      const auto wall = std::chrono::steady_clock::now();
      // Set once and never reset: the three seconds are one allowance for the whole run, not one
      // per request.
      if (!video_wait_started_) video_wait_started_ = wall;
      if (wall - *video_wait_started_ < kVideoWait) {
        quiet_frames_ = 0;
        return false;
      }
    }
  }
  // Calls 1 to 90 in a row with nothing to do return false and the 91st ends the work; an overlay,
  // a reachable button or a video wait sets the count back to 0.
  if (++quiet_frames_ <= kQuietFrames) return false;
  if (double_pressed_) coins_after_video_ = eng::prefs().get_int("total_coins");
  return true;
}

nlohmann::json AdSteps::result() const {
  return {{"interstitials_closed", interstitials_closed_}, {"videos_watched", videos_watched_},
          {"promo_interstitials_closed", promo_closed_},
          {"double_coins_pressed", double_pressed_},      {"banner_seen", banner_seen_},
          {"promo_banner_seen", promo_banner_seen_},       {"coins_before_video", coins_before_video_},
          {"coins_after_video", coins_after_video_}};
}

}  // namespace sniper_autoplay
