/*
 * Sets up the ad networks named in the settings, ranks them for each ad kind and passes requests
 * to show an ad to one of them. Initialize leads to set_up, which fills allAdvertisers, starts the
 * adapters with the saved consent and calls ApplySettings to derive the three ranked lists. An
 * order file downloaded later goes through UpdateSettings into the same ApplySettings. Show calls
 * pick a network with choose, which uses UseOrder or UsePercent depending on that kind's
 * mediation. Consent is kept in the preferences, so it can be given before or after set-up.
 */
#include "game/ads/Advertisements.h"

#include <algorithm>

#include "engine/platform/device_info.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/web_request.h"
#include "game/ads/ScreenWriter.h"
#include "game/ads/ad_adapter.h"
#include "game/ads/ad_config_json.h"
#include "game/ads/simulated_ad_adapter.h"
#include "game/ads/web_ad_adapter.h"
#include "game/names.h"

namespace game::ads {
namespace {
// Built at first use, so it does not depend on the initialisation order of other globals.
eng::Ref<Advertisements>& the_instance() {
  static eng::Ref<Advertisements> r;
  return r;
}

const AdTypeSettings& type_settings(const Advertiser& a, SupportedAdTypes t) { return a.mediationSettings.settings_for(t); }
}  // namespace

ENGINE_REGISTER(Advertisements)

void Advertisements::describe(eng::TypeBuilder<Advertisements>& t) {
  // Initialize is overloaded; the cast selects the form without arguments, as the bare name would
  // be ambiguous.
  t.op("Initialize", static_cast<void (Advertisements::*)()>(&Advertisements::Initialize));
  t.op("HideBanner", &Advertisements::HideBanner);
  t.op("ShowCustomInterstitial", &Advertisements::ShowCustomInterstitial);
}

// The remembered instance counts only while its world is the current one. After a change of world
// this gives null, and Instance() searches again or creates a new host.
Advertisements* Advertisements::existing() {
  auto& r = the_instance();
  if (r && &r->world() == eng::World::current_or_null()) return r.get();
  return nullptr;
}

// Tries the remembered instance, then one already in the current world, and only then creates a
// host object. The host is kept across scenes so that the adapters added to it survive a level
// change.
Advertisements& Advertisements::Instance() {
  if (Advertisements* a = existing()) return *a;
  eng::World& w = eng::World::current();
  Advertisements* found = w.find_object_of_type<Advertisements>(true);
  if (!found) {
    eng::Object& host = w.create(kHostName);
    w.keep_across_scenes(host);
    found = host.add_component<Advertisements>();
  }
  the_instance() = eng::Ref<Advertisements>(found);
  // initialized is shared while initialized_here_ belongs to one instance. Copying it here stops a
  // flag left by an earlier instance from making Initialize return at once on a fresh one.
  initialized = found->initialized_here_;
  return *found;
}

void Advertisements::on_destroy() {
  // Only the remembered instance may reset the shared state; destroying a duplicate must not mark
  // the live one as uninitialised.
  if (the_instance().get() == this) {
    the_instance() = nullptr;
    initialized = false;
  }
}

void Advertisements::debug_line(const std::string& line, bool also_written) {
  if (!debug) return;
  eng::log::print(line);
  if (also_written) ScreenWriter::Write(world(), line);
}

// Every failure returns before set_up, so initialized stays false and a later call can try again.
void Advertisements::Initialize() {
  if (initialized) return;
  std::string text;
  std::string error;
  try {
    text = world().assets().read_bytes(kSettingsAsset);
  } catch (const std::exception&) {
    error = "missing";
  }
  AdSettings s;
  if (error.empty()) {
    AdConfigResult r = parse_ad_settings(text, "AdSettingsData", s);
    if (!r.ok) error = r.error;
  }
  if (!error.empty()) {
    eng::log::error("Vexmor Ads Plugin is not properly configured. Go to Window->Vexmor->Ads to set up the plugin. See the documentation");
    // A missing asset gets only the general message above; a parse failure also logs the parser's
    // own reason.
    if (error != "missing") eng::log::error(error);
    return;
  }
  Initialize(s);
}

// Takes settings built in code instead of the asset. The first set-up wins: settings passed to a
// later call are ignored.
void Advertisements::Initialize(const AdSettings& s) {
  if (initialized) return;
  set_up(s);
}

// The make_adapter hook is asked first, and the configured kind decides only if it gives null. An
// unknown kind gets a null_ad_adapter, so the result can be used without a null check.
ad_adapter* Advertisements::add_adapter(const AdvertiserSettings& s) {
  ad_adapter* a = nullptr;
  if (make_adapter) a = make_adapter(object(), s);
  // The empty branch keeps an adapter made by the hook from being replaced by one of the kinds
  // below.
  if (a) {
  } else if (s.adapter.kind == "web") a = object().add_component<web_ad_adapter>();
  else if (s.adapter.kind == "simulated") a = object().add_component<simulated_ad_adapter>();
  else a = object().add_component<null_ad_adapter>();
  a->advertiser = s.advertiser;
  a->settings = s.adapter;
  return a;
}

void Advertisements::set_up(const AdSettings& s) {
  adSettings = s;
  bannerMediation = s.bannerMediation;
  interstitialMediation = s.interstitialMediation;
  rewardedMediation = s.rewardedMediation;
  // Must be set before the debug_line calls further down, which print nothing while debug is off.
  debug = s.debugMode;
  canShowAdNetworkBanner = s.canShowBanner;
  initialized = true;
  initialized_here_ = true;
  allAdvertisers.clear();
  for (int i = 0; i < kAdvertiserCount; ++i) {
    auto n = static_cast<SupportedAdvertisers>(i);
    const AdvertiserSettings* as = s.advertiser_settings(n);
    // Networks switched off here never enter allAdvertisers, so an order file cannot bring them in
    // later. The rest are added in enum order, which also settles ties when the lists are sorted.
    if (!as || !as->useSDK) continue;
    auto adv = std::make_shared<Advertiser>();
    ad_adapter* a = add_adapter(*as);
    // Both fields refer to the same component. Code that goes through the raw advertiserScript
    // pointer checks usable() first.
    adv->adapter = eng::Ref<ad_adapter>(a);
    adv->advertiserScript = a;
    adv->advertiser = n;
    if (const MediationSettings* m = s.GetAdvertiserSettings(n)) adv->mediationSettings = *m;
    else adv->mediationSettings.advertiser = n;
    adv->platformSettings = s.GetPlaftormSettings(n);
    allAdvertisers.push_back(adv);
  }
  UserConsent consent = UserConsent::Unset, ccpa = UserConsent::Unset;
  if (UserConsentWasSet()) {
    consent = GetConsent(keys::user_consent);
    ccpa = GetConsent(keys::ccpa_consent);
  }
  debug_line(std::string("User GDPR consent is set to: ") + consent_name(consent));
  debug_line(std::string("User CCPA consent is set to: ") + consent_name(ccpa));
  // Adapters start before the order file is requested, so the ranking from the settings serves
  // until a valid file arrives.
  for (auto& a : allAdvertisers)
    if (a->usable()) a->advertiserScript->InitializeAds(consent, ccpa, a->platformSettings);
  ApplySettings();
  const std::string& url = s.externalFileUrl;
  if (!url.empty() && (url.rfind("http", 0) == 0 || url.rfind("file", 0) == 0)) start_routine(LoadFile(url));
}

// Rebuilds the three lists from allAdvertisers. Call it after any change to a mediation type or to
// mediationSettings, because choose reads only these derived lists.
void Advertisements::ApplySettings() {
  debug_line(std::string("Banner mediation type: ") + mediation_name(bannerMediation));
  debug_line(std::string("Interstitial mediation type: ") + mediation_name(interstitialMediation));
  debug_line(std::string("Rewarded mediation type: ") + mediation_name(rewardedMediation));
  auto build = [&](SupportedAdTypes t, SupportedMediation m, std::vector<std::shared_ptr<Advertiser>>& out) {
    out.clear();
    for (auto& a : allAdvertisers) {
      const AdTypeSettings& ts = type_settings(*a, t);
      int v = m == SupportedMediation::OrderMediation ? ts.Order() : ts.Weight();
      // Zero removes a network from this ad kind. With order mediation and orders A 2, B 0, C 1, B
      // is dropped and the sort gives C, A. Weights sort the other way, largest first.
      if (v != 0) out.push_back(a);
    }
    if (m == SupportedMediation::OrderMediation)
      std::stable_sort(out.begin(), out.end(), [t](const auto& x, const auto& y) {
        return type_settings(*x, t).Order() < type_settings(*y, t).Order();
      });
    else
      std::stable_sort(out.begin(), out.end(), [t](const auto& x, const auto& y) {
        return type_settings(*x, t).Weight() > type_settings(*y, t).Weight();
      });
  };
  build(SupportedAdTypes::Banner, bannerMediation, bannerAdvertisers);
  build(SupportedAdTypes::Interstitial, interstitialMediation, interstitialAdvertisers);
  build(SupportedAdTypes::Rewarded, rewardedMediation, rewardedAdvertisers);
}

// url is taken by value so that the coroutine owns it across the co_await; the settings it came
// from can be a local of Initialize that is gone by then.
eng::Routine Advertisements::LoadFile(std::string url) {
  debug_line("URL: " + url);
  std::string text;
  if (url.rfind("http", 0) == 0) {
    eng::WebRequestOptions o;
    o.connect_timeout_ms = 5000;
    o.total_timeout_ms = 10000;
    o.max_bytes = 256u * 1024u;
    o.max_redirects = 2;
    auto req = eng::WebRequest::get(world(), url, o);
    co_await req;
    if (!req->ok()) {
      // One line for the log in any case: a build whose order file is unreachable should be seen.
      eng::log::print("ads: could not download the ad order file: " + req->error());
      debug_line("Could not download config file " + req->error());
    } else {
      text = req->text();
      if (debug) eng::log::print(text);
    }
  } else {
    // "file" addresses are not read: the game reads nothing outside its assets and data folder.
    eng::log::print("ads: the ad order file must be an http(s) address, not " + url);
  }
  // A failed download arrives here with empty text. The parser's error is logged only for
  // non-empty text, since the download or address problem has already been logged.
  AdOrder order;
  AdConfigResult r = parse_ad_order(text, "ad order file", order);
  if (!r.ok) {
    if (!text.empty()) eng::log::print("ads: " + r.error);
    debug_line("File was not in correct format");
    // Nothing has been changed up to this point, so a rejected file leaves the current ranking in
    // force.
    co_return;
  }
  if (debug) eng::log::print(std::string("interstitialMediation: ") + mediation_name(order.interstitialMediation));
  UpdateSettings(order);
}

// Networks the file does not mention keep their present settings, and entries for networks not set
// up are ignored. If a network is listed twice, the last entry wins.
void Advertisements::UpdateSettings(const AdOrder& order) {
  bannerMediation = order.bannerMediation;
  interstitialMediation = order.interstitialMediation;
  rewardedMediation = order.rewardedMediation;
  for (const MediationSettings& m : order.advertisers)
    for (auto& a : allAdvertisers)
      if (a->advertiser == m.advertiser) a->mediationSettings = m;
  debug_line("File Config Loaded");
  ApplySettings();
}

// ---- consent ----

void Advertisements::SetUserConsent(bool accept) {
  // 1 means accepted and 2 denied, leaving 0 for no answer in GetConsent. Before set-up saving is
  // enough, because set_up reads the stored value.
  eng::prefs().set_int(keys::user_consent, accept ? 1 : 2);
  if (initialized) pass_consent();
}

void Advertisements::SetCCPAConsent(bool accept) {
  eng::prefs().set_int(keys::ccpa_consent, accept ? 1 : 2);
  if (initialized) pass_consent();
}

// Sends both answers even when only one changed; one not given yet goes out as Unset.
void Advertisements::pass_consent() {
  UserConsent c = GetConsent(keys::user_consent), p = GetConsent(keys::ccpa_consent);
  for (auto& a : allAdvertisers)
    if (a->usable()) a->advertiserScript->UpdateConsent(c, p);
}

bool Advertisements::UserConsentWasSet() {
  return eng::prefs().has_key(keys::user_consent) || eng::prefs().has_key(keys::ccpa_consent);
}

// One saved key makes UserConsentWasSet true for both. With only user_consent stored as 2, that
// key gives Deny, while ccpa_consent reads the default 0 and gives Unset.
UserConsent Advertisements::GetConsent(std::string_view key) {
  if (!UserConsentWasSet()) return UserConsent::Unset;
  int v = eng::prefs().get_int(key, 0);
  return v == 1 ? UserConsent::Accept : v == 2 ? UserConsent::Deny : UserConsent::Unset;
}

// ---- choosing a network ----

bool Advertisements::available(ICustomAds& a, SupportedAdTypes t) {
  // Only banners also check BannerAlreadyUsed. The retry in BannerDisplayedResult relies on it to
  // reach a different network, and the ShowBanner calls reset it.
  switch (t) {
    case SupportedAdTypes::Banner: return a.IsBannerAvailable() && !a.BannerAlreadyUsed();
    case SupportedAdTypes::Rewarded: return a.IsRewardVideoAvailable();
    default: return a.IsInterstitialAvailable();
  }
}

// The list is already sorted by ApplySettings, so the first available entry is the one with the
// lowest order.
ICustomAds* Advertisements::UseOrder(const std::vector<std::shared_ptr<Advertiser>>& list, SupportedAdTypes t) {
  for (const auto& a : list)
    if (a->usable() && available(*a->advertiserScript, t)) return a->advertiserScript;
  return nullptr;
}

// Weighted random choice among the networks available now; the share of an unavailable one is
// spread over the others in proportion to their weights.
ICustomAds* Advertisements::UsePercent(const std::vector<std::shared_ptr<Advertiser>>& list, SupportedAdTypes t) {
  std::vector<Advertiser*> candidates;
  std::vector<int> cumulative;
  int total = 0;
  for (const auto& a : list) {
    if (!a->usable() || !available(*a->advertiserScript, t)) continue;
    total += type_settings(*a, t).Weight();
    candidates.push_back(a.get());
    cumulative.push_back(total);
    debug_line(std::string(advertiser_name(a->advertiser)) + " weight " + std::to_string(total));
  }
  if (candidates.empty() || total <= 0) return nullptr;
  int r = eng::Random::range(0, total);
  // Picks the first running total above r. With weights 50, 30 and 20 and the second network
  // unavailable, the totals are 50 and 70: r from 0 to 49 picks the first, 50 to 69 the third.
  for (size_t i = 0; i < candidates.size(); ++i)
    if (cumulative[i] > r) {
      debug_line(std::string("SHOW AD FROM: ") + advertiser_name(candidates[i]->advertiser) + " weight " + std::to_string(r));
      return candidates[i]->advertiserScript;
    }
  return nullptr;
}

ICustomAds* Advertisements::choose(SupportedAdTypes t) {
  switch (t) {
    case SupportedAdTypes::Banner:
      return bannerMediation == SupportedMediation::OrderMediation ? UseOrder(bannerAdvertisers, t) : UsePercent(bannerAdvertisers, t);
    case SupportedAdTypes::Rewarded:
      return rewardedMediation == SupportedMediation::OrderMediation ? UseOrder(rewardedAdvertisers, t) : UsePercent(rewardedAdvertisers, t);
    default:
      return interstitialMediation == SupportedMediation::OrderMediation ? UseOrder(interstitialAdvertisers, t)
                                                                         : UsePercent(interstitialAdvertisers, t);
  }
}

// Searches a ranked list, not allAdvertisers, so a network dropped for a zero order or weight
// counts as absent even when asked for by name. The list keeps ownership of the result.
Advertiser* Advertisements::entry_in(const std::vector<std::shared_ptr<Advertiser>>& list, SupportedAdvertisers n) {
  for (const auto& a : list)
    if (a->advertiser == n && a->usable()) return a.get();
  return nullptr;
}

// ---- interstitials ----

bool Advertisements::is_internet_avail() { return eng::device::network_reachable(); }

bool Advertisements::IsInterstitialAvailable() {
  for (const auto& a : interstitialAdvertisers)
    if (a->usable() && a->advertiserScript->IsInterstitialAvailable()) return true;
  return false;
}

bool Advertisements::IsRewardVideoAvailable() {
  for (const auto& a : rewardedAdvertisers)
    if (a->usable() && a->advertiserScript->IsRewardVideoAvailable()) return true;
  return false;
}

// Unlike available(), this ignores BannerAlreadyUsed, so it can be true while choose finds no
// banner.
bool Advertisements::IsBannerAvailable() {
  for (const auto& a : bannerAdvertisers)
    if (a->usable() && a->advertiserScript->IsBannerAvailable()) return true;
  return false;
}

bool Advertisements::IsSelectedAdvertiserAdAvailable(SupportedAdvertisers n) {
  Advertiser* a = entry_in(interstitialAdvertisers, n);
  return a && a->advertiserScript->IsInterstitialAvailable();
}

// True means the custom interstitial was requested in place of a network ad and the caller must
// stop. Offline it returns false, and the normal choice follows.
bool Advertisements::no_network_interstitial() {
  if (!IsInterstitialAvailable() && is_internet_avail()) {
    ShowCustomInterstitial();
    return true;
  }
  return false;
}

void Advertisements::ShowCustomInterstitial() {
  if (On_Show_Custom_Interstitial.listener_count() > 0 || !On_Show_Custom_Interstitial.calls.empty())
    On_Show_Custom_Interstitial.invoke();
}

void Advertisements::ShowInterstitialNamed(InterstitialClosedNamed done) {
  if (no_network_interstitial()) return;
  ICustomAds* a = choose(SupportedAdTypes::Interstitial);
  if (!a) return;
  debug_line("Interstitial loaded from " + a->adapter_name());
  a->ShowInterstitialNamed(std::move(done));
}

void Advertisements::ShowInterstitial(InterstitialClosed done) {
  // Adapts the plain callback to the named form, so both share one path; the test allows an empty
  // done.
  ShowInterstitialNamed([d = std::move(done)](const std::string&) {
    if (d) d();
  });
}

void Advertisements::ShowInterstitial(SupportedAdvertisers n, InterstitialClosed done) {
  if (no_network_interstitial()) return;
  Advertiser* a = entry_in(interstitialAdvertisers, n);
  if (a && a->advertiserScript->IsInterstitialAvailable()) {
    a->advertiserScript->ShowInterstitial(std::move(done));
    return;
  }
  // done is still intact here, as it is moved above only on the path that returns.
  ShowInterstitial(std::move(done));
}

// Never turns to another network: if the named one has nothing ready, the custom interstitial is
// requested instead.
void Advertisements::ShowOnlySelectedAdvertiserAd(SupportedAdvertisers n, bool can_show_custom_inst, InterstitialClosed done) {
  if (can_show_custom_inst && !IsInterstitialAvailable() && is_internet_avail()) {
    ShowCustomInterstitial();
    return;
  }
  Advertiser* a = entry_in(interstitialAdvertisers, n);
  if (a && a->advertiserScript->IsInterstitialAvailable()) a->advertiserScript->ShowInterstitial(std::move(done));
  else ShowCustomInterstitial();
}

// ---- rewarded videos ----

void Advertisements::ShowRewardedVideoNamed(RewardResultNamed done) {
  ICustomAds* a = choose(SupportedAdTypes::Rewarded);
  if (!a) return;
  debug_line("Rewarded video loaded from " + a->adapter_name());
  a->ShowRewardVideoNamed(std::move(done));
}

void Advertisements::ShowRewardedVideo(RewardResult done) {
  ShowRewardedVideoNamed([d = std::move(done)](bool c, const std::string&) {
    if (d) d(c);
  });
}

void Advertisements::ShowRewardedVideo(SupportedAdvertisers n, RewardResult done) {
  Advertiser* a = entry_in(rewardedAdvertisers, n);
  if (a && a->advertiserScript->IsRewardVideoAvailable()) {
    debug_line(std::string("Rewarded Video from ") + advertiser_name(n) + " is available");
    a->advertiserScript->ShowRewardVideo(std::move(done));
    return;
  }
  debug_line(std::string("Rewarded Video from ") + advertiser_name(n) + " is NOT available");
  // Falls back to the normal rewarded choice when the named network is not in the list or has no
  // video ready.
  ShowRewardedVideo(std::move(done));
}

// ---- banners ----

void Advertisements::ShowBanner(BannerPosition position, BannerType type) {
  // Starts a new round: networks used in the previous one become eligible again, and clearing
  // hideBanners lets failed loads retry.
  for (auto& a : bannerAdvertisers)
    if (a->usable()) a->advertiserScript->ResetBannerUsage();
  hideBanners = false;
  // The last argument only fills the parameter; LoadBanner does not read it when specific is
  // false.
  LoadBanner(position, type, false, SupportedAdvertisers::Admob);
}

void Advertisements::ShowBanner(SupportedAdvertisers n, BannerPosition position, BannerType type) {
  for (auto& a : bannerAdvertisers)
    if (a->usable()) a->advertiserScript->ResetBannerUsage();
  LoadBanner(position, type, true, n);
}

void Advertisements::LoadBanner(BannerPosition position, BannerType type, bool specific, SupportedAdvertisers n) {
  // The callback holds a Ref, not this, because an adapter may report after the component is
  // destroyed; the report is then dropped.
  eng::Ref<Advertisements> self(this);
  auto result = [self](bool shown, BannerPosition p, BannerType t) {
    if (self) self->BannerDisplayedResult(shown, p, t);
  };
  if (specific) {
    // The named network is asked without an availability check. If its load fails, the result
    // callback continues with the normal choice.
    Advertiser* a = entry_in(bannerAdvertisers, n);
    if (a && canShowAdNetworkBanner) {
      debug_line("Specific banner loaded from " + a->advertiserScript->adapter_name());
      a->advertiserScript->ShowBanner(position, type, result);
      return;
    }
    // a is null when the network is not in the banner list, but set when canShowAdNetworkBanner is
    // off, hence the test before reading its name.
    debug_line(std::string(a ? a->advertiserScript->adapter_name() : "") + " has no banner ads");
  }
  ICustomAds* a = choose(SupportedAdTypes::Banner);
  if (a && canShowAdNetworkBanner) {
    debug_line("Banner loaded from " + a->adapter_name());
    a->ShowBanner(position, type, result);
  } else {
    isBannerOnScreen = false;
    debug_line("No Banners Available");
  }
}

// Closes the retry loop: a failed load calls LoadBanner, whose adapter reports back here. It ends
// when a banner shows, when choose finds no candidate, or when HideBanner has set hideBanners.
void Advertisements::BannerDisplayedResult(bool shown, BannerPosition position, BannerType type) {
  if (shown) {
    isBannerOnScreen = true;
    debug_line("Banner is on screen");
    return;
  }
  if (debug) eng::log::print("Banner failed to load -> trying another advertiser");
  if (debug)
    ScreenWriter::Write(world(), std::string("Banner failed to load -> trying another advertiser hideBanners=") +
                                     (hideBanners ? "True" : "False"));
  if (!hideBanners) LoadBanner(position, type, false, SupportedAdvertisers::Admob);
  else debug_line("Stop Loading Banners");
}

void Advertisements::HideBanner() {
  if (debug) eng::log::print("Hide Banners");
  if (debug) ScreenWriter::Write(world(), "Hide banners");
  // Set before the adapters are told, so a failure reported during their HideBanner calls does not
  // start another load.
  hideBanners = true;
  // Goes through allAdvertisers because an order file may have removed the network now showing a
  // banner from bannerAdvertisers.
  for (auto& a : allAdvertisers)
    if (a->usable()) a->advertiserScript->HideBanner();
  isBannerOnScreen = false;
}

}  // namespace game::ads
