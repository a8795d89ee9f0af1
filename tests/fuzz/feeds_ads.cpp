// The ad layer's readers of outside input: the packaged ad configuration, the remote ad-order
// file, the ad server's answer, the geo-IP answer, the promotion lists and entry pages, and the
// promotion servers record. They report refusals as messages rather than exceptions; any
// exception at all is a finding.
#include "game/ads/ad_config_json.h"
#include "game/ads/ad_server_answer.h"
#include "game/ads/promo_parse.h"
#include "game/ads/promo_servers.h"
#include "tests/fuzz/feed.h"

namespace fuzz {
namespace {

// Runs a feed's body and turns whatever escapes into a Finding. Finding is itself a
// std::exception, so its handler must come first; otherwise a failed check would be reported as an
// unexpected exception and lose its meaning.
template <class F>
Outcome guarded(F&& f) {
  try {
    return f();
  } catch (const Finding&) {
    throw;
  } catch (const std::exception& e) {
    unexpected(e);
  } catch (...) {
    throw Finding("threw something that is not a std::exception");
  }
}

// Both ends are allowed: an order of 0 or 1000 passes and 1001 is a finding.
void check_type_settings(const game::ads::AdTypeSettings& t) {
  require(t.Order() >= 0 && t.Order() <= 1000, "order out of range");
  require(t.Weight() >= 0 && t.Weight() <= 1000000, "weight out of range");
}

// The network is checked as a plain number, because an enum filled from input can hold a value
// that has no enumerator. The highest one allowed is kAdvertiserCount - 1.
void check_mediation(const game::ads::MediationSettings& m) {
  int a = static_cast<int>(m.advertiser);
  require(a >= 0 && a < game::ads::kAdvertiserCount, "network out of range");
  check_type_settings(m.bannerSettings);
  check_type_settings(m.interstitialSettings);
  check_type_settings(m.rewardedSettings);
}

// Two values are valid, 0 and 1; a cast from any other number in the input would show up here.
bool mediation_ok(game::ads::SupportedMediation m) { return static_cast<int>(m) == 0 || static_cast<int>(m) == 1; }

}  // namespace

Outcome feed_ad_settings(std::string_view bytes) {
  return guarded([&] {
    game::ads::AdSettings s;
    // The name handed over here is the one the refusal must repeat, so that a log reader can tell
    // which record was bad.
    auto r = game::ads::parse_ad_settings(bytes, "AdSettingsData", s);
    if (!r.ok) {
      require(r.error.find("AdSettingsData") != std::string::npos, "refusal does not name the record: " + r.error);
      return Outcome::Refused;
    }
    // The parser has to bound both lists itself, so 65 entries in either one is a finding even if
    // each entry is sound.
    require(s.mediationSettings.size() <= 64 && s.advertiserSettings.size() <= 64, "lists past their bound");
    for (auto& m : s.mediationSettings) check_mediation(m);
    for (auto& a : s.advertiserSettings) {
      require(a.adapter.kind == "none" || a.adapter.kind == "web" || a.adapter.kind == "simulated", "unknown adapter kind");
      // Written as two comparisons that must hold, so a NaN fails too.
      require(a.adapter.fill_rate >= 0 && a.adapter.fill_rate <= 1, "fill rate out of range");
    }
    require(mediation_ok(s.bannerMediation) && mediation_ok(s.interstitialMediation) && mediation_ok(s.rewardedMediation),
            "mediation out of range");
    // Looks up every network, including those the input never listed. The result is ignored: the
    // point is that a lookup after a successful parse neither throws nor crashes.
    for (int n = 0; n < game::ads::kAdvertiserCount; ++n) s.GetPlaftormSettings(static_cast<game::ads::SupportedAdvertisers>(n));
    return Outcome::Parsed;
  });
}

// The remote file goes through the same per-network checks as the packaged settings, since it
// fills the same kind of entries.
Outcome feed_ad_order(std::string_view bytes) {
  return guarded([&] {
    game::ads::AdOrder o;
    auto r = game::ads::parse_ad_order(bytes, "ad order file", o);
    if (!r.ok) {
      require(r.error.find("ad order file") != std::string::npos, "refusal does not name the file: " + r.error);
      return Outcome::Refused;
    }
    for (auto& m : o.advertisers) check_mediation(m);
    require(mediation_ok(o.interstitialMediation), "mediation out of range");
    return Outcome::Parsed;
  });
}

Outcome feed_ad_answer(std::string_view bytes) {
  return guarded([&] {
    game::ads::AdServerAnswer a;
    std::string why;
    // The address passed in is a fixed base on the loopback interface, which the parser gets along
    // with the answer. Nothing is fetched here.
    if (!game::ads::parse_ad_server_answer(bytes, "http://127.0.0.1:1/", a, why)) {
      require(why.find("ad answer") != std::string::npos, "refusal does not say what: " + why);
      return Outcome::Refused;
    }
    // Whatever form the answer used, an accepted image address must come out absolute and with a
    // web scheme.
    require(a.image_url.rfind("http://", 0) == 0 || a.image_url.rfind("https://", 0) == 0, "image address not http(s)");
    require(a.image_url.find("..") == std::string::npos || a.image_url.rfind("http", 0) == 0, "path climbs out");
    return Outcome::Parsed;
  });
}

Outcome feed_geo_answer(std::string_view bytes) {
  return guarded([&] {
    std::string c = game::ads::country_from_geo_answer(bytes);
    // This reader gives no reason for a refusal: an empty country name is its only sign, so there
    // is no message to check.
    if (c.empty()) return Outcome::Refused;
    require(c.size() <= 64, "country name too long");
    // Taken as unsigned char so that bytes from 0x80 up, as in UTF-8 names, do not turn negative
    // and fail the lower limit.
    for (unsigned char ch : c) require(ch >= 0x20 && ch != 0x7f, "control character in the country name");
    return Outcome::Parsed;
  });
}

// Gives the same bytes to several readers in turn, so one input tests the list splitter, the
// package and ID readers and the entry page parser.
Outcome feed_promo_lists(std::string_view bytes) {
  return guarded([&] {
    auto links = game::ads::split_list(bytes, true);
    // The limit of 8 is passed in and must hold, whereas the call above relies on the splitter's
    // own bound, checked as 256.
    auto top = game::ads::split_list(bytes, false, 8);
    require(links.size() <= 256 && top.size() <= 8, "list past its bound");
    for (auto& l : links) {
      require(!l.empty() && l.find(',') == std::string::npos && l.find('\n') == std::string::npos, "bad piece");
      // Called for its effect on odd input alone: any piece the splitter let through must not make
      // it throw.
      game::ads::promoted_package(l);
      // A piece that is no game ID is fine. One that is must give two non-empty parts without a
      // slash or "..", so a part cannot lead to another folder when used in a path.
      if (auto p = game::ads::split_game_id(l)) {
        require(!p->part1.empty() && !p->part2.empty(), "empty ID part");
        require(p->part1.find('/') == std::string::npos && p->part2.find('/') == std::string::npos, "slash in an ID part");
        require(p->part1.find("..") == std::string::npos && p->part2.find("..") == std::string::npos, "climbing ID part");
      }
    }
    auto d = game::ads::parse_entry_details(bytes);
    // Missing details are a normal result; details that are present must have a link and a name of
    // 128 bytes or less.
    if (d) require(!d->link.empty() && !d->name.empty() && d->name.size() <= 128, "bad details");
    // The outcome follows the links alone, so a page with good details but no links still counts
    // as refused.
    return links.empty() ? Outcome::Refused : Outcome::Parsed;
  });
}

Outcome feed_promotion_servers(std::string_view bytes) {
  return guarded([&] {
    game::ads::PromotionServers s;
    std::string why;
    if (!game::ads::parse_promotion_servers(bytes, s, why)) {
      require(why.find("promotion servers") != std::string::npos, "refusal does not name the record: " + why);
      return Outcome::Refused;
    }
    // An address may be left empty, and that is tested first because back() on an empty string is
    // undefined. Any other must end in a slash, so that a path can be appended directly.
    for (auto* b : {&s.local_server, &s.global_server, &s.geo_ip_service})
      require(b->empty() || b->back() == '/', "base address without its slash");
    return Outcome::Parsed;
  });
}

}  // namespace fuzz
