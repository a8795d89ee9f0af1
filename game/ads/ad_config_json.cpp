/*
 * Turns JSON text into ad settings or an ad order, checking types and ranges on the way. Each
 * public parser fills a local record through parse_with, whose callback runs small readers key by
 * key; nested objects and lists use the same readers. A reader that meets a bad value throws
 * Refusal, which parse_with turns into the error text. The caller's record is replaced only after
 * the whole read has succeeded. An absent key keeps its default, except for advertiser, which is
 * required.
 */
#include "game/ads/ad_config_json.h"

#include <nlohmann/json.hpp>

namespace game::ads {
namespace {

using json = nlohmann::json;

// Carries the finished message, path included, because the place that catches it no longer knows
// which key failed.
struct Refusal {
  std::string what;
};

[[noreturn]] void refuse(const std::string& path, const std::string& why) { throw Refusal{path + ": " + why}; }

// The pointer leads into the parsed document and is valid only while that lives. Null means the
// key is absent; a key holding JSON null counts as present, so the readers refuse it as a wrong
// type.
const json* member(const json& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

void read_bool(const json& o, const char* key, const std::string& path, bool& out) {
  if (const json* v = member(o, key)) {
    if (!v->is_boolean()) refuse(path + "." + key, "not true or false");
    out = v->get<bool>();
  }
}

void read_int(const json& o, const char* key, const std::string& path, int& out, int lo, int hi) {
  if (const json* v = member(o, key)) {
    // A number written as 3.0 is parsed as floating point and refused here, although its value is
    // whole.
    if (!v->is_number_integer()) refuse(path + "." + key, "not an integer");
    long long x = v->get<long long>();
    // The range is checked on the wide value, before narrowing: 4294967297 would otherwise become
    // 1 in a 32-bit int and pass.
    if (x < lo || x > hi) refuse(path + "." + key, std::to_string(x) + " is out of range");
    out = static_cast<int>(x);
  }
}

void read_double(const json& o, const char* key, const std::string& path, double& out, double lo, double hi) {
  if (const json* v = member(o, key)) {
    if (!v->is_number()) refuse(path + "." + key, "not a number");
    double x = v->get<double>();
    // Written as a negated in-range test so that a NaN, for which both comparisons are false,
    // would be refused too.
    if (!(x >= lo && x <= hi)) refuse(path + "." + key, "out of range");
    out = x;
  }
}

void read_string(const json& o, const char* key, const std::string& path, std::string& out) {
  if (const json* v = member(o, key)) {
    if (!v->is_string()) refuse(path + "." + key, "not a string");
    out = v->get<std::string>();
    // size() counts bytes, so text outside ASCII reaches the limit with fewer characters.
    if (out.size() > 4096) refuse(path + "." + key, "longer than 4096 characters");
  }
}

// Enumerators are taken to run from 0 without gaps, so count 3 accepts 0 to 2 and refuses 3.
// Adding an enumerator means raising the count at the call. Seeding v with the current value makes
// an absent key write that same value back.
template <class E>
void read_enum(const json& o, const char* key, const std::string& path, E& out, int count) {
  int v = static_cast<int>(out);
  read_int(o, key, path, v, 0, count - 1);
  out = static_cast<E>(v);
}

const json& object_at(const json& v, const std::string& path) {
  if (!v.is_object()) refuse(path, "not an object");
  return v;
}

// Reads an array of objects into a fresh vector and then replaces the whole list: an absent key
// keeps the old list, an empty array clears it. read_one gets the element, its path and a
// default-constructed item to fill.
template <class T, class F>
void read_list(const json& o, const char* key, const std::string& path, std::vector<T>& out, F read_one) {
  const json* v = member(o, key);
  if (!v) return;
  if (!v->is_array()) refuse(path + "." + key, "not a list");
  // Checked before the first element is read, so an oversized list costs no further work; exactly
  // 64 entries still pass.
  if (v->size() > 64) refuse(path + "." + key, "more than 64 entries");
  std::vector<T> items;
  for (size_t i = 0; i < v->size(); ++i) {
    std::string p = path + "." + key + "[" + std::to_string(i) + "]";
    T t;
    read_one(object_at((*v)[i], p), p, t);
    items.push_back(std::move(t));
  }
  out = std::move(items);
}

// Overwrites only the fields whose keys are present, so a partial object keeps the rest, including
// the adType that MediationSettings presets for each slot.
void read_type_settings(const json& o, const char* key, const std::string& path, AdTypeSettings& out) {
  const json* v = member(o, key);
  if (!v) return;
  std::string p = path + "." + key;
  object_at(*v, p);
  read_enum(*v, "adType", p, out.adType, 4);
  read_int(*v, "orderAndroid", p, out.orderAndroid, 0, 1000);
  read_int(*v, "orderiOS", p, out.orderiOS, 0, 1000);
  read_int(*v, "orderWindows", p, out.orderWindows, 0, 1000);
  read_int(*v, "weightAndroid", p, out.weightAndroid, 0, 1000000);
  read_int(*v, "weightiOS", p, out.weightiOS, 0, 1000000);
  read_int(*v, "weightWindows", p, out.weightWindows, 0, 1000000);
}

void read_mediation(const json& o, const std::string& p, MediationSettings& m) {
  // The default is a real network, Admob, so without this check an entry lacking the key would
  // silently configure Admob.
  if (!member(o, "advertiser")) refuse(p + ".advertiser", "missing");
  read_enum(o, "advertiser", p, m.advertiser, kAdvertiserCount);
  read_string(o, "advertiserName", p, m.advertiserName);
  read_type_settings(o, "bannerSettings", p, m.bannerSettings);
  read_type_settings(o, "interstitialSettings", p, m.interstitialSettings);
  read_type_settings(o, "rewardedSettings", p, m.rewardedSettings);
}

void read_id(const json& o, const char* key, const std::string& path, AdvertiserId& out) {
  const json* v = member(o, key);
  if (!v) return;
  std::string p = path + "." + key;
  object_at(*v, p);
  read_string(*v, "id", p, out.id);
  read_string(*v, "displayName", p, out.displayName);
  read_bool(*v, "notRequired", p, out.notRequired);
}

void read_platform(const json& o, const std::string& p, PlatformSettings& s) {
  read_enum(o, "platform", p, s.platform, 3);
  read_bool(o, "enabled", p, s.enabled);
  read_id(o, "appId", p, s.appId);
  read_id(o, "idBanner", p, s.idBanner);
  read_id(o, "idInterstitial", p, s.idInterstitial);
  read_id(o, "idRewarded", p, s.idRewarded);
  read_bool(o, "hasBanner", p, s.hasBanner);
  read_bool(o, "hasInterstitial", p, s.hasInterstitial);
  read_bool(o, "hasRewarded", p, s.hasRewarded);
  read_bool(o, "directedForChildren", p, s.directedForChildren);
}

void read_adapter(const json& o, const std::string& path, AdapterSettings& a) {
  const json* v = member(o, "adapter");
  if (!v) return;
  std::string p = path + ".adapter";
  object_at(*v, p);
  read_string(*v, "kind", p, a.kind);
  // Also runs when the key is absent; the default "none" passes.
  if (a.kind != "none" && a.kind != "web" && a.kind != "simulated")
    refuse(p + ".kind", "'" + a.kind + "' is not none, web or simulated");
  read_string(*v, "server", p, a.server);
  read_double(*v, "fill_rate", p, a.fill_rate, 0.0, 1.0);
  read_double(*v, "latency_s", p, a.latency_s, 0.0, 600.0);
  read_double(*v, "video_s", p, a.video_s, 0.0, 600.0);
}

void read_advertiser(const json& o, const std::string& p, AdvertiserSettings& s) {
  if (!member(o, "advertiser")) refuse(p + ".advertiser", "missing");
  read_enum(o, "advertiser", p, s.advertiser, kAdvertiserCount);
  read_bool(o, "useSDK", p, s.useSDK);
  read_string(o, "preprocessorDirective", p, s.preprocessorDirective);
  read_string(o, "sdkLink", p, s.sdkLink);
  read_list(o, "platformSettings", p, s.platformSettings, read_platform);
  read_adapter(o, p, s.adapter);
}

template <class F>
AdConfigResult parse_with(std::string_view text, std::string_view what, F&& read) {
  AdConfigResult r;
  // The last argument turns off the library's parse exceptions, so bad syntax comes back as a
  // discarded value instead of a throw.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    r.error = std::string(what) + ": not JSON";
    return r;
  }
  try {
    if (!j.is_object()) refuse(std::string(what), "not a JSON object");
    read(j, std::string(what));
    r.ok = true;
  } catch (const Refusal& e) {
    r.error = e.what;
  }
  return r;
}

}  // namespace

// what becomes the root of each path: with "cfg", a wrong flag is reported as "cfg.debugMode: not
// true or false".
AdConfigResult parse_ad_settings(std::string_view text, std::string_view what, AdSettings& out) {
  AdSettings s;
  AdConfigResult r = parse_with(text, what, [&](const json& j, const std::string& p) {
    read_list(j, "mediationSettings", p, s.mediationSettings, read_mediation);
    read_list(j, "advertiserSettings", p, s.advertiserSettings, read_advertiser);
    read_bool(j, "debugMode", p, s.debugMode);
    read_bool(j, "canShowBanner", p, s.canShowBanner);
    read_bool(j, "usePlaymaker", p, s.usePlaymaker);
    read_bool(j, "useBolt", p, s.useBolt);
    read_bool(j, "useGameflow", p, s.useGameflow);
    read_enum(j, "bannerMediation", p, s.bannerMediation, 2);
    read_enum(j, "interstitialMediation", p, s.interstitialMediation, 2);
    read_enum(j, "rewardedMediation", p, s.rewardedMediation, 2);
    read_string(j, "externalFileUrl", p, s.externalFileUrl);
  });
  if (r.ok) out = std::move(s);
  return r;
}

// Entries under advertisers have the same shape as those under mediationSettings, so
// read_mediation serves both; a change to it affects both formats.
AdConfigResult parse_ad_order(std::string_view text, std::string_view what, AdOrder& out) {
  AdOrder o;
  AdConfigResult r = parse_with(text, what, [&](const json& j, const std::string& p) {
    read_enum(j, "bannerMediation", p, o.bannerMediation, 2);
    read_enum(j, "interstitialMediation", p, o.interstitialMediation, 2);
    read_enum(j, "rewardedMediation", p, o.rewardedMediation, 2);
    read_list(j, "advertisers", p, o.advertisers, read_mediation);
  });
  if (r.ok) out = std::move(o);
  return r;
}

}  // namespace game::ads
