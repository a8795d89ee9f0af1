// End-to-end runs of the ride levels (11: helicopter, 12: boat) and of a level with navigating
// soldiers (13), by the real executable in a fresh data folder:
//   e2e_rides_driver SNIPER heli_won | boat_won | idle_ride_lost | navigating_won | screenshots [DIR]
// On failure it prints the run's output.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/shell/run_program.h"

namespace {

using nlohmann::json;

// Passed to --level as they stand.
constexpr int kHeliRide = 11, kBoatRide = 12, kNavigatingLevel = 13;

// main sets both strings before it starts a scenario. check() counts failures here instead of
// stopping, so one run can report several, and main turns the count into the exit status.
std::string g_exe, g_shots_dir;
int g_failures = 0;

struct Run {
  std::vector<std::string> args;
  e2e::RunResult result;
  json summary;
};

// Takes the last non-empty line of stdout as the summary. The false argument makes a parse error
// yield a discarded value instead of an exception, and that becomes null. A run that crashed
// before printing its summary therefore fails the callers' is_object() check with its stderr
// shown, rather than ending the driver.
Run run(std::vector<std::string> args) {
  Run r;
  r.args = args;
  r.result = e2e::run_program(g_exe, args);
  r.summary = json::parse(r.result.last_line(), nullptr, false);
  if (r.summary.is_discarded()) r.summary = nullptr;
  std::printf("sniper");
  for (auto& a : args) std::printf(" %s", a.c_str());
  std::printf("\n  -> %s\n", r.summary.is_null() ? "(no summary)" : r.summary.dump().c_str());
  // Stdout may be buffered while check() writes to stderr, so flushing keeps each command line
  // ahead of the failures that belong to it.
  std::fflush(stdout);
  return r;
}

// Does not stop the scenario: callers must return or skip by themselves when later steps depend on
// the condition.
void check(bool ok, const std::string& what, const Run& r) {
  if (ok) return;
  ++g_failures;
  std::fprintf(stderr, "FAILED: %s\nexit code %d\nstderr tail:\n%s\n", what.c_str(), r.result.exit_code,
               r.result.err.size() > 4000 ? r.result.err.substr(r.result.err.size() - 4000).c_str() : r.result.err.c_str());
}

// Gives -1 for a missing key, a value that is no number or a summary that is no object. The
// callers test for > 0, >= 1 or == 0, so an absent figure fails each of those instead of passing
// as zero.
int int_of(const json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<int>() : -1;
}

// The data folder is deleted on return, but the Run holds its own copy of the output. The same
// level, idle flag and seed give the same arguments apart from the folder's path.
Run play(int level, bool idle, unsigned seed) {
  e2e::TempDir dir;
  std::vector<std::string> args = {"--headless", "--data-dir", dir.path(), "--seed", std::to_string(seed), "--autoplay"};
  // Has to follow --autoplay directly, as it is that option's value: "--autoplay idle --level 11".
  if (idle) args.push_back("idle");
  args.insert(args.end(), {"--level", std::to_string(level)});
  return run(args);
}

void ride_won(int level, const char* ride) {
  Run r = play(level, false, 5);
  const json& s = r.summary;
  check(r.result.exit_code == 0 && s.is_object(), "the run exits cleanly with a summary", r);
  // value() throws on a null summary, so nothing below may run without an object.
  if (!s.is_object()) return;
  check(s.value("ride", "") == ride, std::string("the summary says the player rode a ") + ride, r);
  check(s.value("outcome", "") == "won", std::string("the bot wins the ") + ride + " ride", r);
  // A missing count reads as -1 and fails here too.
  check(int_of(s, "kills") >= 9, "every soldier of the ride's wave groups was killed", r);
  check(int_of(s, "coins") > 0, "the win pays", r);
}

void heli_won() { ride_won(kHeliRide, "helicopter"); }
void boat_won() { ride_won(kBoatRide, "boat"); }

void idle_ride_lost() {
  Run r = play(kHeliRide, true, 5);
  const json& s = r.summary;
  check(r.result.exit_code == 0 && s.is_object(), "the idle run exits cleanly with a summary", r);
  if (!s.is_object()) return;
  // A missing outcome reads as an empty string, which fails the comparison as well.
  check(s.value("outcome", "") == "lost", "an idle ride is lost", r);
  // Nobody fires at a player who never shoots: the loss is the route's failing point.
  check(int_of(s, "health") > 0, "the player was still alive when the ride reached its failing point", r);
  // Counts the game's own clock, not the time the test takes. The 0.0 default makes value() return
  // a double, so fractions are kept.
  check(s.value("game_seconds", 0.0) > 60, "the ride flew its route before it was lost", r);
  check(int_of(s, "kills") == 0 && int_of(s, "coins") == 0, "the idle bot kills nobody and is paid nothing", r);
}

void navigating_won() {
  Run r = play(kNavigatingLevel, false, 5);
  const json& s = r.summary;
  check(r.result.exit_code == 0 && s.is_object(), "the run exits cleanly with a summary", r);
  if (!s.is_object()) return;
  // Looks for the key itself, so even an empty ride name would fail.
  check(!s.contains("ride"), "on foot the summary names no ride", r);
  check(s.value("outcome", "") == "won", "the bot wins the level with navigating soldiers", r);
  // A win alone could come without any soldier relocating, so the move count is checked
  // separately.
  check(int_of(s, "cover_moves") >= 1, "navigating soldiers moved on to another firing position", r);
}

void screenshots() {
  std::filesystem::create_directories(g_shots_dir);
  std::vector<std::uintmax_t> sizes;
  for (auto [level, name] : {std::pair{kHeliRide, "ride_helicopter.png"}, std::pair{kBoatRide, "ride_boat.png"}}) {
    e2e::TempDir dir;
    std::string file = g_shots_dir + "/" + name;
    // This folder outlives the run, unlike the data folder. A picture left by an earlier run would
    // otherwise pass the exists() check below.
    std::filesystem::remove(file);
    // 900 frames of 0.02 s put the shot 18 game seconds into the ride.
    Run r = run({"--headless", "--data-dir", dir.path(), "--seed", "5", "--fixed-dt", "0.02", "--level",
                 std::to_string(level), "--autoplay", "--frames", "900", "--screenshot", file});
    check(r.result.exit_code == 0, std::string("the run that writes ") + name + " exits cleanly", r);
    check(r.summary.is_object() && r.summary.value("outcome", "") == "playing",
          "the ride is still under way when the screenshot is taken", r);
    bool written = std::filesystem::exists(file);
    check(written, std::string(name) + " is written", r);
    // file_size() throws for a missing file, so the remaining checks are skipped and the next ride
    // is still tried.
    if (!written) continue;
    std::ifstream f(file, std::ios::binary);
    // The PNG signature holds the letters "PNG" in its second to fourth bytes, hence sig + 1
    // below. Zero filling makes a file that is too short fail the comparison.
    char sig[8] = {};
    f.read(sig, 8);
    check(std::string(sig + 1, 3) == "PNG", std::string(name) + " is a PNG", r);
    sizes.push_back(std::filesystem::file_size(file));
    // A drawn scene (terrain, sky, the display) compresses far less than a blank frame.
    check(sizes.back() > 60000, std::string(name) + " shows a drawn scene, not a blank frame", r);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, std::function<void()>> scenarios = {
      {"heli_won", heli_won}, {"boat_won", boat_won}, {"idle_ride_lost", idle_ride_lost},
      {"navigating_won", navigating_won}, {"screenshots", screenshots}};
  // argc is tested first, so argv[2] is read only when it exists. Wrong usage ends with 2, failed
  // checks with 1.
  if (argc < 3 || !scenarios.count(argv[2])) {
    std::fprintf(stderr, "usage: e2e_rides_driver SNIPER heli_won|boat_won|idle_ride_lost|navigating_won|screenshots [DIR]\n");
    return 2;
  }
  g_exe = argv[1];
  g_shots_dir = argc > 3 ? argv[3] : "screenshots";
  scenarios.at(argv[2])();
  if (g_failures) std::fprintf(stderr, "%d check(s) failed\n", g_failures);
  return g_failures ? 1 : 0;
}
