/*
 * Turns the argument list into Options and is strict about it: the number helpers accept a value
 * only when the whole text is a number, and parse_cli() then checks its range. Parsing stops at
 * the first problem and leaves a message in error, so a caller must look at that before using the
 * options. Fields whose flags are not given keep their defaults.
 */
#include "apps/cli.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace sniper_app {
namespace {

// from_chars stops at the first character it cannot use, so the end check is what refuses "12x"; a
// number too large for the type fails through ec.
bool parse_ull(const std::string& s, unsigned long long& out) {
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A minus sign passes here, so "-5" gets as far as the caller's own range check.
bool parse_ll(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

bool parse_float(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // strtof accepts "inf" and "nan" and turns "1e99" into infinity; isfinite refuses all three.
  return end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

std::string usage() {
  return "usage: sniper [--headless] [--data-dir DIR] [--seed N] [--fixed-dt SECONDS] [--frames N]\n"
         "              [--scene NAME] [--dump-prefs] [--dump-analytics] [--screenshot FILE.png]\n"
         "              [--autoplay [idle]] [--level N] [--campaign N] [--assets DIR] [--nav-probe LEVEL]\n";
}

ParseResult parse_cli(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  // Moves i onto the value, so the loop's own ++i then lands on the next flag. The value is taken
  // whatever it looks like, even when it starts with a dash.
  auto need = [&](size_t& i, const std::string& flag) -> const std::string* {
    if (i + 1 >= args.size()) {
      r.error = flag + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--dump-prefs") {
      o.dump_prefs = true;
    } else if (a == "--dump-analytics") {
      o.dump_analytics = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      if (auto* v = need(i, a)) o.data_dir = *v;
    } else if (a == "--assets") {
      if (auto* v = need(i, a)) o.asset_dir = *v;
    } else if (a == "--scene") {
      if (auto* v = need(i, a)) {
        if (v->empty() || v->find('/') != std::string::npos || v->find("..") != std::string::npos)
          r.error = "--scene takes a scene name, not a path: '" + *v + "'";
        else o.scene = *v;
      }
    } else if (a == "--nav-probe") {
      if (auto* v = need(i, a)) o.nav_probe = *v;
    } else if (a == "--screenshot") {
      if (auto* v = need(i, a)) o.screenshot = *v;
    } else if (a == "--seed") {
      if (auto* v = need(i, a)) {
        unsigned long long s;
        if (!parse_ull(*v, s)) r.error = "--seed takes a whole number, not '" + *v + "'";
        else o.seed = s;
      }
    } else if (a == "--fixed-dt") {
      if (auto* v = need(i, a)) {
        float f;
        if (!parse_float(*v, f) || f <= 0 || f > 1) r.error = "--fixed-dt takes seconds between 0 and 1, not '" + *v + "'";
        else o.fixed_dt = f;
      }
    } else if (a == "--frames") {
      if (auto* v = need(i, a)) {
        long long n;
        if (!parse_ll(*v, n) || n < 0) r.error = "--frames takes a count of 0 or more, not '" + *v + "'";
        else o.frames = n;
      }
    } else if (a == "--level") {
      if (auto* v = need(i, a)) {
        long long n;
        // The range is checked while n is still a long long, so a huge number cannot wrap into a
        // valid level in the cast.
        if (!parse_ll(*v, n) || n < 0 || n > 100000) r.error = "--level takes a level number, not '" + *v + "'";
        else o.level = static_cast<int>(n);
      }
    } else if (a == "--campaign") {
      if (auto* v = need(i, a)) {
        long long n;
        if (!parse_ll(*v, n) || n < 1 || n > 1000) r.error = "--campaign takes a number of levels, not '" + *v + "'";
        else o.campaign = static_cast<int>(n);
      }
    } else if (a == "--autoplay") {
      o.autoplay = "on";
      // The mode word is optional: in "--autoplay --level 3" nothing is consumed here and --level
      // is read as the next flag.
      if (i + 1 < args.size() && args[i + 1] == "idle") {
        o.autoplay = "idle";
        ++i;
      }
    } else {
      r.error = "unknown argument '" + a + "'";
    }
  }
  return r;
}

}  // namespace sniper_app
