#pragma once
// What the bot does once a level has ended and before it reports: it deals with the ads the end
// brings up as a person would, by touch. It closes an interstitial (network or promotion), watches
// a rewarded video to the end of its countdown and closes it, and presses the success panel's
// double-coins button once when a video is available. It gives up after a while of real time so an
// ad that never comes cannot hold the run.
#include <chrono>
#include <optional>

#include <nlohmann/json.hpp>

#include "apps/autoplay/fingers.h"
#include "engine/core/handle.h"

namespace eng {
class World;
class Object;
}

namespace sniper_autoplay {

class AdSteps {
 public:
  AdSteps(eng::World& world, Fingers& fingers) : world_(world), fingers_(fingers) {}
  // One frame of work after the level's end; true once nothing is left to do.
  bool step();
  // Closes whatever ad covers the screen (at any time: a level's start screen asks for one too);
  // true while one is up.
  bool clear_overlays();
  // "interstitials_closed", "videos_watched", "promo_interstitials_closed",
  // "double_coins_pressed", "banner_seen", "promo_banner_seen", and the store's "total_coins"
  // just before the double-coins press and at the end ("coins_before_video", "coins_after_video").
  nlohmann::json result() const;

 private:
  bool tap(eng::Object* o);
  // An ad is counted once it has gone after a tap on its close button.
  void closing(eng::Object& ad, int& counter);
  bool video_on_its_way() const;
  eng::World& world_;
  Fingers& fingers_;
  double started_ = -1;
  bool pressing_ = false;
  int interstitials_closed_ = 0, videos_watched_ = 0, promo_closed_ = 0;
  bool double_pressed_ = false, banner_seen_ = false, promo_banner_seen_ = false;
  int quiet_frames_ = 0;
  std::optional<std::chrono::steady_clock::time_point> video_wait_started_;
  eng::Ref<eng::Object> closing_;
  int* closing_counter_ = nullptr;
  int coins_before_video_ = -1, coins_after_video_ = -1;
};

}  // namespace sniper_autoplay
