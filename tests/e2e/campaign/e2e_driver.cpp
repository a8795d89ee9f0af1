// End-to-end runs of the real game executable in a fresh data folder:
//   e2e_campaign_driver SNIPER scene_loads | campaign | idle_loses | weapon_trial | menu_campaign | vehicles | tank
// Each scenario plays through the command line (--autoplay, --dump-prefs; the tank scenario also
// stocks the store it starts from), checks what the runs printed and what the store holds
// afterwards, and on failure prints the run's output.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/prefs_store.h"
#include "tests/e2e/shell/run_program.h"

namespace {

using nlohmann::json;

// One run of the executable: what it was asked, what it answered.
struct Run {
  std::vector<std::string> args;
  e2e::RunResult result;
  json last_line;  // the summary line as JSON, null when it is not JSON
  int exit_code = -1;

  // The command, the exit code and the tail of both outputs, for a failure message.
  std::string report(size_t tail_lines = 100) const {
    std::ostringstream out;
    out << "command: sniper";
    for (const auto& a : args) out << " " << a;
    out << "\nexit code: " << exit_code << "\n";
    for (auto [name, text] : {std::pair{"stdout", &result.out}, std::pair{"stderr", &result.err}}) {
      std::vector<std::string> lines;
      std::istringstream in(*text);
      for (std::string l; std::getline(in, l);) lines.push_back(l);
      size_t from = lines.size() > tail_lines ? lines.size() - tail_lines : 0;
      out << name << " (" << lines.size() << " lines" << (from ? ", the last ones" : "") << "):\n";
      for (size_t i = from; i < lines.size(); ++i) out << "  | " << lines[i] << "\n";
    }
    return out.str();
  }
};

std::string g_exe;
int g_failures = 0;

// The coins the start-up values put in a fresh store.
constexpr int kFirstRunCoins = 10;
constexpr int kFirstRunAirStrikes = 3;

Run run(std::vector<std::string> args) {
  Run r;
  r.args = args;
  r.result = e2e::run_program(g_exe, args);
  r.exit_code = r.result.exit_code;
  r.last_line = json::parse(r.result.last_line(), nullptr, /*allow_exceptions=*/false);
  if (r.last_line.is_discarded()) r.last_line = nullptr;
  return r;
}

void fail(const std::string& what, const Run* run = nullptr) {
  ++g_failures;
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  if (run) std::fprintf(stderr, "%s\n", run->report().c_str());
}

bool check(bool ok, const std::string& what, const Run& run) {
  if (!ok) fail(what, &run);
  return ok;
}

int int_of(const json& j, const char* key, int fallback = -1) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return fallback;
  return j[key].get<int>();
}

// One autoplay run of a level on the store in `dir`.
Run play(const e2e::TempDir& dir, int level, bool idle, unsigned seed) {
  std::vector<std::string> args = {"--headless", "--data-dir", dir.path(), "--seed", std::to_string(seed),
                                   "--autoplay"};
  if (idle) args.push_back("idle");
  args.insert(args.end(), {"--level", std::to_string(level)});
  Run r = run(args);
  std::printf("level %d%s: %s\n", level, idle ? " (idle)" : "", r.last_line.is_null() ? "(no summary)" : r.last_line.dump().c_str());
  std::fflush(stdout);
  return r;
}

json prefs_of(const e2e::TempDir& dir, Run& out) {
  out = run({"--data-dir", dir.path(), "--dump-prefs"});
  return out.last_line;
}

// The summary a bot run ends with has every field, with sensible values.
bool summary_complete(const Run& r) {
  const json& j = r.last_line;
  if (!check(j.is_object(), "the run's last line is a JSON object", r)) return false;
  for (const char* k : {"outcome", "level", "kills", "humvees", "helis", "tanks", "head_shots", "coins", "frames",
                        "air_strikes", "kill_cameras",
                        "game_seconds"})
    if (!check(j.contains(k), std::string("the summary has \"") + k + "\"", r)) return false;
  return check(j["frames"].get<long long>() > 0 && j["game_seconds"].get<double>() > 0,
               "the run counted frames and game time", r);
}

// A first win pays (5 humvees + r soldiers + 10 helicopters + 20 heavy targets) doubled, r drawn
// from 3 to 5, plus 5 per head shot.
bool first_win_pay(const json& s, int coins) {
  int k = int_of(s, "kills"), h = int_of(s, "humvees"), c = int_of(s, "helis"), t = int_of(s, "tanks");
  int heads = int_of(s, "head_shots");
  for (int r = 3; r <= 5; ++r)
    if (coins == (h * 5 + r * k + c * 10 + t * 20) * 2 + heads * 5) return true;
  return false;
}

void scene_loads() {
  e2e::TempDir dir;
  Run r = run({"--headless", "--data-dir", dir.path(), "--scene", "assult_scene", "--frames", "60"});
  if (!check(r.exit_code == 0, "the level scene loads and runs 60 frames", r)) return;
  check(r.last_line.is_object() && r.last_line.value("scene", "") == "assult_scene" &&
            r.last_line.value("frames", 0) == 60,
        "the summary names the level scene and 60 frames", r);
}

void campaign() {
  e2e::TempDir dir;
  int paid = 0;
  for (int level = 1; level <= 5; ++level) {
    Run r = play(dir, level, false, 100 + level);
    if (!check(r.exit_code == 0, "level " + std::to_string(level) + ": the run exits cleanly", r)) return;
    if (!summary_complete(r)) return;
    const json& s = r.last_line;
    if (!check(s["outcome"] == "won", "level " + std::to_string(level) + " is won", r)) return;
    check(s["level"] == level, "the summary names the level played", r);
    check(int_of(s, "kills") >= 2, "the level was won by killing its soldiers", r);
    int coins = int_of(s, "coins");
    check(first_win_pay(s, coins), "level " + std::to_string(level) + " pays the first-win reward (" +
                                       std::to_string(coins) + " coins)", r);
    paid += coins;
  }
  Run dump;
  json prefs = prefs_of(dir, dump);
  if (!check(dump.exit_code == 0 && prefs.is_object(), "--dump-prefs prints the store", dump)) return;
  check(int_of(prefs, "levels_unlocked") == 6, "five first wins unlock level 6", dump);
  check(int_of(prefs, "total_coins") == kFirstRunCoins + paid,
        "the store holds the first-run coins plus the " + std::to_string(paid) + " paid", dump);
}

void idle_loses() {
  e2e::TempDir dir;
  Run r = play(dir, 3, true, 7);
  if (!check(r.exit_code == 0, "the idle run exits cleanly", r)) return;
  if (!summary_complete(r)) return;
  const json& s = r.last_line;
  check(s["outcome"] == "lost", "standing still, level 3 is lost to the soldiers' fire", r);
  check(int_of(s, "coins") == 0 && int_of(s, "kills") == 0, "the idle bot kills nobody and is paid nothing", r);
  Run dump;
  json prefs = prefs_of(dir, dump);
  if (!check(prefs.is_object(), "--dump-prefs prints the store", dump)) return;
  check(int_of(prefs, "total_coins") == kFirstRunCoins, "a loss leaves the coins as they were", dump);
  check(int_of(prefs, "levels_unlocked", 1) == 1, "a loss unlocks nothing", dump);
  bool fps = prefs.contains("level_end_total_fps") && prefs["level_end_total_fps"].is_number() &&
             std::isfinite(prefs["level_end_total_fps"].get<double>()) &&
             prefs["level_end_total_fps"].get<double>() > 0;
  check(fps, "the level's average frame rate is stored after a loss", dump);
}

void weapon_trial() {
  e2e::TempDir dir;
  Run r = play(dir, 0, false, 3);
  if (!check(r.exit_code == 0, "the weapon trial run exits cleanly", r)) return;
  if (!summary_complete(r)) return;
  const json& s = r.last_line;
  check(s["outcome"] == "won", "the bot clears the weapon trial's waves", r);
  check(int_of(s, "kills") >= 9, "the trial's three waves of three soldiers are all killed", r);
  Run dump;
  json prefs = prefs_of(dir, dump);
  if (!check(prefs.is_object(), "--dump-prefs prints the store", dump)) return;
  check(int_of(prefs, "levels_unlocked", 1) == 1, "the weapon trial unlocks no level", dump);
}

// The bot wins sixteen levels (fights on foot in every terrain kind, both rides, navigating
// soldiers) from a fresh store through the start-up scene and the menus, restarting a lost level
// (three attempts at most) and buying in the stores as it goes. What the store holds afterwards
// must add up with what the runs reported.
void menu_campaign() {
  e2e::TempDir dir;
  constexpr int kLevels = 16;
  Run r = run({"--headless", "--autoplay", "--campaign", std::to_string(kLevels), "--seed", "5", "--data-dir",
               dir.path(), "--fixed-dt", "0.0166667"});
  if (!check(r.exit_code == 0, "the campaign run exits cleanly", r)) return;
  const json& total = r.last_line;
  if (!check(total.is_object() && total.value("outcome", "") == "done", "the campaign ends done, not stuck", r))
    return;
  std::vector<json> levels;
  std::istringstream out(r.result.out);
  for (std::string l; std::getline(out, l);) {
    json j = json::parse(l, nullptr, false);
    if (j.is_object() && j.contains("campaign_level")) levels.push_back(j);
  }
  int paid = 0, won = 0, expected_level = 1;
  for (const json& l : levels) {
    paid += int_of(l, "coins");
    bool w = l["outcome"] == "won";
    check(int_of(l, "level") == expected_level, "each run plays the furthest unlocked level", r);
    check(int_of(l, "attempt") >= 1 && int_of(l, "attempt") <= 3, "no level takes more than three attempts", r);
    if (w) ++won, ++expected_level;
  }
  check(won == kLevels, "the campaign run ends when the sixteen levels are won", r);
  check(int_of(total, "levels_played") == static_cast<int>(levels.size()) && int_of(total, "won") == won,
        "the totals count one JSON line per run", r);
  check(int_of(total, "coins_paid") == paid, "the totals add up the coins paid", r);
  Run dump;
  json prefs = prefs_of(dir, dump);
  if (!check(prefs.is_object(), "--dump-prefs prints the store", dump)) return;
  int spent = int_of(total, "coins_spent");
  check(spent > 0, "the bot spent coins in the stores", r);
  check(int_of(prefs, "total_coins") == kFirstRunCoins + paid - spent,
        "the store holds the first-run coins plus the coins paid minus the coins spent", dump);
  check(int_of(prefs, "levels_unlocked") == 1 + won, "every win unlocked the next level", dump);
  int e = int_of(prefs, "weapon_sel_1", 1);
  check(e == int_of(total, "equipped_weapon"), "the summary names the equipped weapon", dump);
  for (const char* stat : {"clipsize", "damage", "stability"}) {
    std::string key = "weapon_" + std::to_string(e) + "_" + stat;
    check(int_of(prefs, key.c_str()) == total["upgrades"].value(stat, -1), "the upgrades bought are stored", dump);
  }
  check(int_of(prefs, "UserConsent") == 1, "consent is recorded at start-up", dump);
}

// Level 7 brings a humvee and a helicopter: the bot takes them down with rockets, calls the air
// strike it carries while a vehicle and soldiers are on the field, and ends waves with the kill
// camera; the reward counts the vehicles.
void vehicles() {
  e2e::TempDir dir;
  Run r = play(dir, 7, false, 3);
  if (!check(r.exit_code == 0, "the level 7 run exits cleanly", r)) return;
  if (!summary_complete(r)) return;
  const json& s = r.last_line;
  if (!check(s["outcome"] == "won", "level 7 is won", r)) return;
  check(int_of(s, "humvees") >= 1 && int_of(s, "helis") >= 1, "a humvee and a helicopter were destroyed", r);
  check(int_of(s, "air_strikes") >= 1, "an air strike was called", r);
  check(int_of(s, "kill_cameras") >= 1, "the last soldier of a wave died behind the golden bullet", r);
  Run dump;
  json prefs = prefs_of(dir, dump);
  if (!check(prefs.is_object(), "--dump-prefs prints the store", dump)) return;
  const int coins = int_of(prefs, "total_coins") - kFirstRunCoins;
  check(coins == int_of(s, "coins") && first_win_pay(s, coins),
        "the first win pays kills, vehicles and head shots (" + std::to_string(coins) + " coins)", dump);
  check(int_of(prefs, "air_strike_count") == kFirstRunAirStrikes - int_of(s, "air_strikes"),
        "every strike called is paid from the store", dump);
}

// Level 8 sends a tank over land. Carrying rockets and no air strike, the bot destroys it with the
// rocket launcher like a humvee, wins, and the reward counts it as a heavy target.
void tank() {
  e2e::TempDir dir;
  Run first = run({"--headless", "--data-dir", dir.path(), "--level", "8", "--frames", "2"});
  if (!check(first.exit_code == 0, "a first start seeds the store", first)) return;
  {
    auto store = eng::PrefsStore::open(std::filesystem::path(dir.path()) / "prefs.db");
    if (!check(store != nullptr, "the store opens", first)) return;
    store->set_int("rocket_count", 6);
    store->set_int("air_strike_count", 0);
  }
  Run r = play(dir, 8, false, 3);
  if (!check(r.exit_code == 0, "the level 8 run exits cleanly", r)) return;
  if (!summary_complete(r)) return;
  const json& s = r.last_line;
  if (!check(s["outcome"] == "won", "level 8 is won", r)) return;
  check(int_of(s, "air_strikes") == 0, "no air strike was called (there was none to call)", r);
  check(int_of(s, "tanks") >= 1, "the tank was destroyed by the bot's own weapons", r);
  Run dump;
  json prefs = prefs_of(dir, dump);
  if (!check(prefs.is_object(), "--dump-prefs prints the store", dump)) return;
  check(int_of(prefs, "rocket_count") < 6, "rockets were fired", dump);
  const int coins = int_of(prefs, "total_coins") - kFirstRunCoins;
  check(coins == int_of(s, "coins") && first_win_pay(s, coins),
        "the first win pays kills, vehicles, the tank and head shots (" + std::to_string(coins) + " coins)", dump);
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, std::function<void()>> scenarios = {
      {"scene_loads", scene_loads}, {"campaign", campaign}, {"idle_loses", idle_loses}, {"weapon_trial", weapon_trial},
      {"menu_campaign", menu_campaign},
      {"vehicles", vehicles}, {"tank", tank}};
  if (argc != 3 || !scenarios.count(argv[2])) {
    std::fprintf(stderr, "usage: e2e_campaign_driver SNIPER scene_loads|campaign|idle_loses|weapon_trial|menu_campaign|vehicles|tank\n");
    return 2;
  }
  g_exe = argv[1];
  scenarios.at(argv[2])();
  if (g_failures) std::fprintf(stderr, "%d check(s) failed\n", g_failures);
  return g_failures ? 1 : 0;
}
