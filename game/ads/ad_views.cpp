/*
 * Builds the on-screen objects for ads: a full-screen view with a close button and optional
 * countdown, a banner strip, and a generated placeholder picture. Both views get their own canvas
 * that outlives scene changes, so they stay until they are closed. The full-screen view counts
 * down in update, and close reports the outcome through the callback given to open.
 */
#include "game/ads/ad_views.h"

#include <cmath>

#include "game/menu/Language_Changer_Manager.h"
#include "game/names.h"

namespace game::ads {
namespace {

constexpr int kAdCanvasOrder = 1000;  // above the game's own interfaces

eng::Object& canvas_object(eng::World& w, const char* name) {
  eng::Object& o = w.create(name);
  // Otherwise a scene change would take the ad away without its closed callback having run.
  w.keep_across_scenes(o);
  auto* c = o.add_component<eng::ui::Canvas>();
  c->sort_order = kAdCanvasOrder;
  o.add_component<eng::ui::RectTransform>()->stretch();
  return o;
}

eng::ui::Image& picture_child(eng::World& w, eng::Object& parent, const char* name,
                              std::shared_ptr<const eng::ui::Sprite> picture) {
  eng::Object& o = w.create(name, &parent);
  o.add_component<eng::ui::RectTransform>()->stretch();
  auto* img = o.add_component<eng::ui::Image>();
  img->sprite = std::move(picture);
  return *img;
}

}  // namespace

ENGINE_REGISTER(ad_fullscreen_view)
ENGINE_REGISTER(ad_banner_view)

void ad_fullscreen_view::describe(eng::TypeBuilder<ad_fullscreen_view>& t) { t.op("close", &ad_fullscreen_view::close); }

// A video_s above 0 makes a timed video with a countdown; 0 or less makes a still ad, which counts
// as completed whenever it is closed.
ad_fullscreen_view& ad_fullscreen_view::open(eng::World& w, std::shared_ptr<const eng::ui::Sprite> picture,
                                             float video_s, std::function<void(bool)> closed) {
  eng::Object& root = canvas_object(w, kName);
  // A dark backdrop takes every touch, so nothing of the game underneath is pressed meanwhile.
  auto* backdrop = root.add_component<eng::ui::Image>();
  backdrop->color = eng::Color(0.f, 0.f, 0.f, 0.92f);
  eng::ui::Image& pic = picture_child(w, root, "ad_picture", std::move(picture));
  // The anchors span 80% of the width (0.1 to 0.9) and 84% of the height (0.08 to 0.92), so the
  // backdrop shows around the picture.
  pic.object().get_component<eng::ui::RectTransform>()->set_anchors({0.1f, 0.08f}, {0.9f, 0.92f}).set_size({0, 0});
  pic.raycast_target = false;

  auto* view = root.add_component<ad_fullscreen_view>();
  view->closed_ = std::move(closed);
  view->video_ = video_s > 0;
  view->remaining_ = video_s;

  eng::Object& close = w.create("ad_close", &root);
  close.add_component<eng::ui::RectTransform>()->set_anchors({1, 1}, {1, 1}).set_pivot({1, 1}).set_position({-16, -16}).set_size({72, 72});
  auto* close_img = close.add_component<eng::ui::Image>();
  close_img->color = eng::Color(0.95f, 0.95f, 0.95f, 1.f);
  auto* button = close.add_component<eng::ui::Button>();
  // The handler keeps a Ref and tests it, so a click that comes after the view is gone does
  // nothing.
  eng::Ref<ad_fullscreen_view> self(view);
  button->on_click.add([self] {
    if (self) self->close();
  });
  eng::Object& x = w.create("label", &close);
  x.add_component<eng::ui::RectTransform>()->stretch();
  auto* xt = x.add_component<eng::ui::Text>();
  xt->text = translated(terms::ad_close);
  xt->font_size = 40;
  xt->alignment = eng::ui::TextAnchor::MiddleCenter;
  xt->color = eng::Color(0.1f, 0.1f, 0.1f, 1.f);

  // A still ad leaves countdown_ empty, which refresh_label checks for. The call at the end of
  // this block sets the text before the first update.
  if (view->video_) {
    eng::Object& cd = w.create("ad_countdown", &root);
    cd.add_component<eng::ui::RectTransform>()->set_anchors({0, 1}, {0, 1}).set_pivot({0, 1}).set_position({16, -16}).set_size({420, 60});
    auto* t = cd.add_component<eng::ui::Text>();
    t->font_size = 32;
    t->color = eng::Color(1.f, 0.85f, 0.2f, 1.f);
    view->countdown_ = eng::Ref<eng::ui::Text>(t);
    view->refresh_label();
  }
  return *view;
}

// Rounds up, so 2.1 seconds left shows 3 and the number does not read 0 while time remains.
void ad_fullscreen_view::refresh_label() {
  if (!countdown_) return;
  countdown_->text = remaining_ > 0 ? translated(terms::reward_in, {{"{n}", static_cast<int>(std::ceil(remaining_))}})
                                    : translated(terms::reward_earned);
}

void ad_fullscreen_view::update() {
  // The remainder is clamped to exactly 0 below, so the frame that reaches it writes the earned
  // text and later frames stop here.
  if (!video_ || remaining_ <= 0) return;
  // The game may be paused behind the ad: the video runs on real time.
  remaining_ = std::max(0.f, remaining_ - eng::Time::unscaled_delta_time());
  refresh_label();
}

// Closing is possible at any time, but a video closed early reports false: 3 seconds long and
// closed after 2, it has 1 second left. done_ makes repeated calls do nothing.
void ad_fullscreen_view::close() {
  if (done_) return;
  done_ = true;
  bool completed = !video_ || remaining_ <= 0;
  // Moved to a local first, because closed_ belongs to the view about to be destroyed; after
  // destroy, no member is touched.
  auto closed = std::move(closed_);
  world().destroy(object());
  if (closed) closed(completed);
}

ad_banner_view& ad_banner_view::open(eng::World& w, std::shared_ptr<const eng::ui::Sprite> picture, bool top) {
  close_all(w);
  eng::Object& root = canvas_object(w, kName);
  eng::Object& slot = w.create("slot", &root);
  auto* rt = slot.add_component<eng::ui::RectTransform>();
  // Anchor and pivot share the same point, so the strip is centred and lies flush with the chosen
  // edge.
  if (top) rt->set_anchors({0.5f, 1}, {0.5f, 1}).set_pivot({0.5f, 1});
  else rt->set_anchors({0.5f, 0}, {0.5f, 0}).set_pivot({0.5f, 0});
  rt->set_size({728, 90});
  auto* img = slot.add_component<eng::ui::Image>();
  img->sprite = std::move(picture);
  // Touches go through to the screen's own buttons: the menus were laid out before banners, and a
  // banner must never make a screen unusable.
  img->raycast_target = false;
  return *root.add_component<ad_banner_view>();
}

void ad_banner_view::close_all(eng::World& w) {
  for (ad_banner_view* v : w.find_objects_of_type<ad_banner_view>(true)) w.destroy(v->object());
}

// Paints a framed, striped picture whose colours depend only on seed. Neither w nor h may be
// negative, since the buffer size is computed in size_t.
std::shared_ptr<const eng::ui::Sprite> make_placeholder_ad(int w, int h, uint32_t seed, const std::string& id) {
  eng::render::Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  uint32_t s = seed * 2654435761u + 12345u;
  // Each channel stays within 60 to 219 and so fits a byte. Seed 0 gives s = 12345, hence r = 60 +
  // 48 = 108 and g = b = 60.
  uint8_t r = 60 + (s >> 8) % 160, g = 60 + (s >> 16) % 160, b = 60 + (s >> 24) % 160;
  // A 728 by 90 banner gets a frame of 90 / 16 = 5 pixels; small pictures still get 2.
  int border = std::max(2, std::min(w, h) / 16);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      bool edge = x < border || y < border || x >= w - border || y >= h - border;
      // Diagonal stripes, 15 pixels wide along a row when h is 90. The lower bound of 1 prevents a
      // division by zero when h is below 6.
      bool stripe = ((x + y) / std::max(1, h / 6)) % 2 == 0;
      p[0] = edge ? 250 : static_cast<uint8_t>(stripe ? r : r / 2);
      p[1] = edge ? 250 : static_cast<uint8_t>(stripe ? g : g / 2);
      p[2] = edge ? 250 : static_cast<uint8_t>(stripe ? b : b / 2);
      p[3] = 255;
    }
  return eng::ui::Sprite::from_image(std::move(img), id);
}

}  // namespace game::ads
