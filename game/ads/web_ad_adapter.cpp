/*
 * Loads ads from a web server in two steps, the answer and then the picture it names, and shows
 * them in the shared ad views. keep_loaded() fills the interstitial or rewarded slot, retrying
 * with growing pauses until fetch() delivers a picture. Showing an ad empties its slot, and the
 * view's callback starts keep_loaded() again. Banners skip the slots: each request makes one fetch
 * without a retry, and banner_generation_ voids it if HideBanner() is called meanwhile.
 */
#include "game/ads/web_ad_adapter.h"

#include "engine/platform/web_request.h"
#include "game/ads/ad_server_answer.h"
#include "game/ads/ad_views.h"
#include "game/ads/unscaled_wait.h"

namespace game::ads {
namespace {

const char* type_word(SupportedAdTypes t) {
  switch (t) {
    case SupportedAdTypes::Banner: return "banner";
    case SupportedAdTypes::Rewarded: return "rewarded";
    default: return "interstitial";
  }
}

// These limits apply to the answer and the picture separately, so one fetch has two 8-second
// budgets. The size limits are 2,097,152 bytes and 4,194,304 pixels.
eng::WebRequestOptions ad_request_options() {
  eng::WebRequestOptions o;
  o.connect_timeout_ms = 4000;
  o.total_timeout_ms = 8000;
  o.max_bytes = 2u << 20;
  o.max_image_pixels = 2048u * 2048u;
  o.max_redirects = 2;
  return o;
}

}  // namespace

ENGINE_REGISTER(web_ad_adapter)

std::string web_ad_adapter::base() const {
  std::string b = settings.server;
  // ad_url() appends "ad?type=" directly, so the slash must be there. An empty address stays
  // empty.
  if (!b.empty() && b.back() != '/') b += '/';
  return b;
}

std::string web_ad_adapter::ad_url(SupportedAdTypes t) const {
  // Both consent values are read on each call, so a retry carries the values of that moment.
  return base() + "ad?type=" + type_word(t) + "&network=" + advertiser_name(advertiser) +
         "&gdpr=" + std::to_string(static_cast<int>(consent())) + "&ccpa=" + std::to_string(static_cast<int>(ccpa()));
}

void web_ad_adapter::on_initialized() {
  // Without a server no load loop starts, so both slots stay empty and nothing is retried.
  if (settings.server.empty()) return;
  for (SupportedAdTypes t : {SupportedAdTypes::Interstitial, SupportedAdTypes::Rewarded})
    if (!slot(t).loading && !slot(t).ready) start_routine(keep_loaded(t));
}

// The result travels through a holder shared with the caller, because the caller waits on the
// routine's handle, which is only asked whether it is done. Each failure path returns with the
// holder still null, which is how callers recognize failure.
eng::Routine web_ad_adapter::fetch(SupportedAdTypes t, std::shared_ptr<std::shared_ptr<const eng::ui::Sprite>> out) {
  const std::string who = std::string(advertiser_name(advertiser)) + " " + type_word(t);
  auto answer = eng::WebRequest::get(world(), ad_url(t), ad_request_options());
  co_await answer;
  if (!answer->ok()) {
    eng::log::print("ads: " + who + " request failed: " + answer->error());
    co_return;
  }
  AdServerAnswer a;
  std::string why;
  if (!parse_ad_server_answer(answer->text(), base(), a, why)) {
    eng::log::print("ads: " + who + ": " + why);
    co_return;
  }
  auto pic = eng::WebRequest::get_image(world(), a.image_url, ad_request_options());
  co_await pic;
  // The image is checked as well as the status, because it is dereferenced below.
  if (!pic->ok() || !pic->image()) {
    eng::log::print("ads: " + who + " picture failed: " + pic->error());
    co_return;
  }
  *out = eng::ui::Sprite::from_image(*pic->image(), a.image_url);
}

// Meant for interstitial and rewarded ads only: slot() maps every type but Rewarded to the
// interstitial slot, so a banner here would fill the wrong one.
eng::Routine web_ad_adapter::keep_loaded(SupportedAdTypes t) {
  Slot& s = slot(t);
  // Stays true through failed attempts and back-off pauses, which keeps on_initialized() from
  // starting a second loop for this slot.
  s.loading = true;
  while (!s.ready) {
    auto got = std::make_shared<std::shared_ptr<const eng::ui::Sprite>>();
    // h must remain a named local: the wait below keeps its address, and the coroutine frame holds
    // it across the suspension.
    auto h = start_routine(fetch(t, got));
    // Only trivially destructible captures in an awaited temporary (g++ 12 mishandles others).
    const eng::RoutineHandle* fetching = &h;
    co_await eng::WaitUntil{[fetching] { return fetching->done(); }};
    if (*got) {
      s.ready = *got;
      // A success ends the run of failures, so the next failure waits 5 seconds again.
      s.backoff_s = 0;
      break;
    }
    ++failures_;
    // Failures in a row wait 5, 10, 20, 40, 80, then 120 seconds each time.
    s.backoff_s = s.backoff_s <= 0 ? 5.f : std::min(120.f, s.backoff_s * 2.f);
    co_await wait_unscaled(world(), s.backoff_s);
  }
  s.loading = false;
}

void web_ad_adapter::ShowInterstitialNamed(InterstitialClosedNamed done) {
  // Moving the picture out empties the slot at once, so the ad counts as unavailable and a second
  // call returns without calling done.
  auto pic = std::move(interstitial_.ready);
  if (!pic) return;
  interstitial_.ready.reset();
  report_shown(false);
  eng::Ref<web_ad_adapter> self(this);
  std::string name = advertiser_name(advertiser);
  ad_fullscreen_view::open(world(), pic, 0.f, [self, done, name](bool) {
    // The refill starts before done runs and does not depend on the caller having passed a
    // callback.
    if (self) self->start_routine(self->keep_loaded(SupportedAdTypes::Interstitial));
    if (done) done(name);
  });
}

void web_ad_adapter::ShowRewardVideoNamed(RewardResultNamed done) {
  auto pic = std::move(rewarded_.ready);
  if (!pic) return;
  rewarded_.ready.reset();
  report_shown(true);
  eng::Ref<web_ad_adapter> self(this);
  std::string name = advertiser_name(advertiser);
  // The picture stands in for a video of video_s seconds, with at least 0.01.
  ad_fullscreen_view::open(world(), pic, static_cast<float>(std::max(0.01, settings.video_s)),
                           [self, done, name](bool completed) {
                             if (self) self->start_routine(self->keep_loaded(SupportedAdTypes::Rewarded));
                             if (done) done(completed, name);
                           });
}

eng::Routine web_ad_adapter::load_banner(BannerPosition position, BannerType type, BannerResult result, int generation) {
  auto got = std::make_shared<std::shared_ptr<const eng::ui::Sprite>>();
  auto h = start_routine(fetch(SupportedAdTypes::Banner, got));
  const eng::RoutineHandle* fetching = &h;
  co_await eng::WaitUntil{[fetching] { return fetching->done(); }};
  // The fetch has run to its end by now, but a voided request is neither shown, counted as a
  // failure nor reported.
  if (generation != banner_generation_) co_return;  // hidden meanwhile
  if (*got) ad_banner_view::open(world(), *got, position == BannerPosition::TOP);
  else ++failures_;
  if (result) result(*got != nullptr, position, type);
}

void web_ad_adapter::ShowBanner(BannerPosition position, BannerType type, BannerResult result) {
  banner_used_ = true;
  start_routine(load_banner(position, type, std::move(result), banner_generation_));
}

void web_ad_adapter::HideBanner() {
  // Requests still fetching carry the old number and stop at their check; banners already open are
  // closed by the next call.
  ++banner_generation_;
  ad_banner_view::close_all(world());
}

}  // namespace game::ads
