#pragma once
// How a network's ad appears on screen: a full-screen picture with a close button (and, for a
// rewarded video, a countdown: closing before it ends forfeits the reward), or a picture in the
// bottom banner slot. Both are built in code on a canvas above every other.
//
// Object names the autoplay bot and tests look for: "ad_fullscreen" (with children "ad_picture",
// "ad_close", "ad_countdown") and "ad_banner".
#include <functional>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::ads {

class ad_fullscreen_view : public eng::Component {
  ENGINE_COMPONENT(ad_fullscreen_view)
 public:
  static constexpr const char* kName = "ad_fullscreen";
  // Shows `picture` full screen. `video_s` > 0 makes it a rewarded video of that length. `closed`
  // runs once, in the frame the close button is pressed, with whether the video ran to its end.
  static ad_fullscreen_view& open(eng::World& w, std::shared_ptr<const eng::ui::Sprite> picture, float video_s,
                                  std::function<void(bool completed)> closed);

  void update() override;
  void close();  // the close button
  float remaining() const { return remaining_; }
  bool is_video() const { return video_; }
  static void describe(eng::TypeBuilder<ad_fullscreen_view>& t);

 private:
  void refresh_label();
  std::function<void(bool)> closed_;
  eng::Ref<eng::ui::Text> countdown_;
  float remaining_ = 0;
  bool video_ = false;
  bool done_ = false;
};

class ad_banner_view : public eng::Component {
  ENGINE_COMPONENT(ad_banner_view)
 public:
  static constexpr const char* kName = "ad_banner";
  static ad_banner_view& open(eng::World& w, std::shared_ptr<const eng::ui::Sprite> picture, bool top);
  static void close_all(eng::World& w);
  static void describe(eng::TypeBuilder<ad_banner_view>&) {}
};

// A picture made in code for the simulated network: a coloured card with a border and stripes,
// so a screenshot shows clearly which network served what.
std::shared_ptr<const eng::ui::Sprite> make_placeholder_ad(int w, int h, uint32_t seed, const std::string& id);

}  // namespace game::ads
