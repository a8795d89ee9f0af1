// End-to-end runs of the real game executable in a fresh data folder:
//   e2e_campaign_driver SNIPER scene_loads | campaign | idle_loses | weapon_trial | vehicles | tank
//   e2e_campaign_driver SNIPER menu_campaign [KEEP_STORE_IN] | campaign_to_forty STORE_OF_THE_FIRST_LEVELS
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

json prefs_of_path(const std::string& dir, Run& out) {
  out = run({"--data-dir", dir, "--dump-prefs"});
  return out.last_line;
}

json prefs_of(const e2e::TempDir& dir, Run& out) { return prefs_of_path(dir.path(), out); }

bool check_store(bool ok, const std::string& what) {
  if (!ok) fail(what);
  return ok;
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

// One leg of the bot's campaign through the start-up scene and the menus on the store in `dir`: it
// wins `levels` levels from the furthest unlocked one, restarting a lost level (three attempts at
// most) and buying in the stores as it goes. What the store holds afterwards must add up with what
// the runs reported and what the store held before.
struct Leg {
  json prefs;              // the store after the leg, null on failure
  std::vector<json> runs;  // one summary per level run
  // The first run of `level`, null when the leg did not play it.
  json first_run_of(int level) const {
    for (const json& r : runs)
      if (int_of(r, "level") == level) return r;
    return nullptr;
  }
};

Leg campaign_leg(const std::string& dir, int levels, unsigned seed) {
  Leg leg;
  Run before;
  json start = prefs_of_path(dir, before);
  const int first_level = start.is_object() ? int_of(start, "levels_unlocked", 1) : 1;
  const int coins_before = start.is_object() ? int_of(start, "total_coins", kFirstRunCoins) : kFirstRunCoins;
  Run r = run({"--headless", "--autoplay", "--campaign", std::to_string(levels), "--seed", std::to_string(seed),
               "--data-dir", dir, "--fixed-dt", "0.0166667"});
  std::printf("campaign of %d levels from level %d: %s\n", levels, first_level,
              r.last_line.is_null() ? "(no summary)" : r.last_line.dump().c_str());
  std::fflush(stdout);
  if (!check(r.exit_code == 0, "the campaign run exits cleanly", r)) return leg;
  const json& total = r.last_line;
  if (!check(total.is_object() && total.value("outcome", "") == "done", "the campaign ends done, not stuck", r))
    return leg;
  std::vector<json>& runs = leg.runs;
  std::istringstream out(r.result.out);
  for (std::string l; std::getline(out, l);) {
    json j = json::parse(l, nullptr, false);
    if (j.is_object() && j.contains("campaign_level")) runs.push_back(j);
  }
  int paid = 0, won = 0, expected_level = first_level;
  for (const json& l : runs) {
    paid += int_of(l, "coins");
    const std::string at = "level " + std::to_string(int_of(l, "level")) + ", attempt " +
                           std::to_string(int_of(l, "attempt"));
    check(int_of(l, "level") == expected_level, at + ": each run plays the furthest unlocked level", r);
    check(int_of(l, "attempt") >= 1 && int_of(l, "attempt") <= 3, at + ": no level takes more than three attempts", r);
    if (l["outcome"] == "won") ++won, ++expected_level;
  }
  check(won == levels, "the campaign run ends when its levels are won", r);
  check(int_of(total, "levels_played") == static_cast<int>(runs.size()) && int_of(total, "won") == won,
        "the totals count one JSON line per run", r);
  check(int_of(total, "coins_paid") == paid, "the totals add up the coins paid", r);
  Run dump;
  json prefs = prefs_of_path(dir, dump);
  if (!check(prefs.is_object(), "--dump-prefs prints the store", dump)) return leg;
  int spent = int_of(total, "coins_spent");
  check(spent > 0, "the bot spent coins in the stores", r);
  check(int_of(prefs, "total_coins") == coins_before + paid - spent,
        "the store holds the coins it held before plus the coins paid minus the coins spent", dump);
  check(int_of(prefs, "levels_unlocked") == first_level + won, "every win unlocked the next level", dump);
  int e = int_of(prefs, "weapon_sel_1", 1);
  check(e == int_of(total, "equipped_weapon"), "the summary names the equipped weapon", dump);
  for (const char* stat : {"clipsize", "damage", "stability"}) {
    std::string key = "weapon_" + std::to_string(e) + "_" + stat;
    check(int_of(prefs, key.c_str()) == total["upgrades"].value(stat, -1), "the upgrades bought are stored", dump);
  }
  leg.prefs = prefs;
  return leg;
}

// The first sixteen levels (fights on foot in every terrain kind, both rides, navigating soldiers)
// from a fresh install. With a folder named, the store is left there for the rest of the campaign.
void menu_campaign(const std::string& keep_in) {
  e2e::TempDir temp;
  std::string dir = temp.path();
  if (!keep_in.empty()) {
    std::filesystem::remove_all(keep_in);
    std::filesystem::create_directories(keep_in);
    dir = keep_in;
  }
  Leg leg = campaign_leg(dir, 16, 5);
  const json& prefs = leg.prefs;
  if (prefs.is_null()) return;
  if (!check_store(int_of(prefs, "UserConsent") == 1, "consent is recorded at start-up")) return;
  // What the first levels' coins buy: the second rifle, by about level 8.
  check_store(int_of(prefs, "weapons_unlocked_2", 0) == 1, "the sixteen first wins bought the second rifle");
  check_store(int_of(leg.first_run_of(10), "weapon") == 2, "the second rifle is in hand by level 10");
}

// The rest of the mission on a copy of the store the first sixteen levels left: the bot wins every
// level up to 40, and the store ends with level 41 unlocked.
void campaign_to_forty(const std::string& from) {
  if (!check_store(std::filesystem::is_directory(from), "the first levels' store is at " + from)) return;
  e2e::TempDir temp;
  std::filesystem::copy(from, temp.path(), std::filesystem::copy_options::recursive);
  Run before;
  json start = prefs_of_path(temp.path(), before);
  const int unlocked = int_of(start, "levels_unlocked", 0);
  if (!check(unlocked >= 2 && unlocked <= 40, "the copied store has levels left to win", before)) return;
  Leg leg = campaign_leg(temp.path(), 41 - unlocked, 6);
  if (leg.prefs.is_null()) return;
  check_store(int_of(leg.prefs, "levels_unlocked") == 41, "all forty levels are won");
  // The coins earned on the way fill the second rifle's upgrade bars by about level 25.
  const json at_32 = leg.first_run_of(32);
  for (const char* stat : {"clipsize", "damage", "stability"})
    check_store(at_32.is_object() && at_32["upgrades"].value(stat, 0) == 5,
                std::string("the rifle carried into level 32 has its ") + stat + " bar full");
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
  const std::string folder = argc > 3 ? argv[3] : "";
  const std::map<std::string, std::function<void()>> scenarios = {
      {"scene_loads", scene_loads}, {"campaign", campaign}, {"idle_loses", idle_loses}, {"weapon_trial", weapon_trial},
      {"menu_campaign", [&] { menu_campaign(folder); }},
      {"campaign_to_forty", [&] { campaign_to_forty(folder); }},
      {"vehicles", vehicles}, {"tank", tank}};
  const bool needs_folder = argc > 2 && std::string(argv[2]) == "campaign_to_forty";
  if (argc < 3 || argc > 4 || !scenarios.count(argv[2]) || (needs_folder && folder.empty())) {
    std::fprintf(stderr,
                 "usage: e2e_campaign_driver SNIPER scene_loads|campaign|idle_loses|weapon_trial|vehicles|tank\n"
                 "       e2e_campaign_driver SNIPER menu_campaign [KEEP_STORE_IN]\n"
                 "       e2e_campaign_driver SNIPER campaign_to_forty STORE_OF_THE_FIRST_LEVELS\n");
    return 2;
  }
  g_exe = argv[1];
  scenarios.at(argv[2])();
  if (g_failures) std::fprintf(stderr, "%d check(s) failed\n", g_failures);
  return g_failures ? 1 : 0;
}
