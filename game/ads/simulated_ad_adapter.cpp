/*
 * Imitates an ad network with timed waits and random fills. Interstitial and rewarded ads each
 * have a ready flag and a loading flag: load() sets ready, showing an ad clears it, and the view's
 * callback starts the next load. Banners are not kept ready; each request runs its own
 * load_banner() and is tied to banner_generation_, which HideBanner() advances to void requests
 * still waiting.
 */
#include "game/ads/simulated_ad_adapter.h"

#include "game/ads/ad_views.h"
#include "game/ads/unscaled_wait.h"

namespace game::ads {

ENGINE_REGISTER(simulated_ad_adapter)

void simulated_ad_adapter::on_initialized() {
  // The flags keep a repeated initialization from starting a second load for the same kind of ad.
  if (!interstitial_loading_ && !interstitial_ready_) start_routine(load(false));
  if (!rewarded_loading_ && !rewarded_ready_) start_routine(load(true));
}

bool simulated_ad_adapter::filled() {
  // The two ends return before the random draw, so rates of 0 and 1 are certain and leave the
  // random sequence untouched.
  if (settings.fill_rate >= 1.0) return true;
  if (settings.fill_rate <= 0.0) return false;
  return eng::Random::range(0.f, 1.f) < static_cast<float>(settings.fill_rate);
}

eng::Routine simulated_ad_adapter::load(bool rewarded) {
  bool& loading = rewarded ? rewarded_loading_ : interstitial_loading_;
  bool& ready = rewarded ? rewarded_ready_ : interstitial_ready_;
  loading = true;
  // Counts load routines, not attempts: retries inside the loop below do not add to it.
  ++loads_;
  // With latency_s 0.2 and no fill, the waits are 0.2, 1, 2, 4, 8, 16, 32, then 60 seconds each
  // time.
  float wait = static_cast<float>(settings.latency_s);
  for (;;) {
    co_await wait_unscaled(world(), wait);
    if (filled()) break;
    // No fill: ask again later, further apart each time, never in a tight loop.
    wait = std::min(60.f, std::max(1.f, wait * 2.f));
  }
  loading = false;
  ready = true;
}

void simulated_ad_adapter::ShowInterstitialNamed(InterstitialClosedNamed done) {
  // With nothing ready, done is not called.
  if (!interstitial_ready_) return;
  // Cleared before the view opens, so a second call cannot show the same ad.
  interstitial_ready_ = false;
  report_shown(false);
  eng::Ref<simulated_ad_adapter> self(this);
  std::string name = advertiser_name(advertiser);
  // The offsets 1, 3 and 5 stay below the factor 7, so each advertiser and ad kind gets its own
  // number: advertiser value 2 gives 15, 17 and 19.
  ad_fullscreen_view::open(world(), make_placeholder_ad(640, 360, static_cast<uint32_t>(advertiser) * 7 + 1, name + "_interstitial"),
                           0.f, [self, done, name](bool) {
                             if (self) self->start_routine(self->load(false));
                             if (done) done(name);
                           });
}

void simulated_ad_adapter::ShowRewardVideoNamed(RewardResultNamed done) {
  if (!rewarded_ready_) return;
  rewarded_ready_ = false;
  report_shown(true);
  eng::Ref<simulated_ad_adapter> self(this);
  std::string name = advertiser_name(advertiser);
  // A video_s of zero or less becomes 0.01, so the rewarded view never gets the 0 used for
  // interstitials.
  ad_fullscreen_view::open(world(), make_placeholder_ad(640, 360, static_cast<uint32_t>(advertiser) * 7 + 3, name + "_rewarded"),
                           static_cast<float>(std::max(0.01, settings.video_s)), [self, done, name](bool completed) {
                             if (self) self->start_routine(self->load(true));
                             if (done) done(completed, name);
                           });
}

eng::Routine simulated_ad_adapter::load_banner(BannerPosition position, BannerType type, BannerResult result,
                                               int generation) {
  co_await wait_unscaled(world(), static_cast<float>(settings.latency_s));
  if (generation != banner_generation_) co_return;  // hidden meanwhile: the request is void
  bool ok = filled();
  if (ok)
    ad_banner_view::open(world(), make_placeholder_ad(728, 90, static_cast<uint32_t>(advertiser) * 7 + 5,
                                                      std::string(advertiser_name(advertiser)) + "_banner"),
                         position == BannerPosition::TOP);
  // A request without a fill is reported too, with ok false; only a hidden one ends without a
  // result.
  if (result) result(ok, position, type);
}

void simulated_ad_adapter::ShowBanner(BannerPosition position, BannerType type, BannerResult result) {
  banner_used_ = true;
  // The generation is taken now, at request time. If it is 0 and HideBanner() makes it 1 during
  // the wait, load_banner() sees the mismatch and opens nothing.
  start_routine(load_banner(position, type, std::move(result), banner_generation_));
}

void simulated_ad_adapter::HideBanner() {
  ++banner_generation_;
  ad_banner_view::close_all(world());
}

}  // namespace game::ads
