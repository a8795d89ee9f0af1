// Helper process for the kill-point test: opens a store, makes one group of the game's writes (a
// level reward or a purchase), closes the store and prints "points <n>": the number of write points
// (file writes, syncs, truncates) it passed after opening. Given a kill point k > 0 it kills itself
// with SIGKILL on reaching the k-th one instead.
//   store_kill_writer <store file> <reward|purchase> <kill point, 0 for none>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/core/random.h"
#include "engine/platform/prefs_store.h"
#include "game/names.h"
#include "game/session/GameManager.h"
#include "game/session/HUDFPS.h"
#include "game/session/level_reward.h"
#include "game/session/store_writes.h"
#include "tests/engine/platform/fault_vfs.h"
#include "tests/game/session/store_kill_cases.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: store_kill_writer <store file> <reward|purchase> <kill point>\n");
    return 2;
  }
  const std::string what = argv[2];
  const long kill_point = std::atol(argv[3]);
  try {
    test::FaultVfs::install();
    eng::set_prefs(eng::PrefsStore::open(argv[1]));
    const std::int64_t opened_at = test::FaultVfs::points;
    if (kill_point > 0) test::FaultVfs::kill_at = opened_at + kill_point;

    if (what == "reward") {
      eng::Random::seed(kill_test::kSeed);
      game::GameManager::level_no = kill_test::kRewardLevel;
      game::GameManager::soldier_killed = 10;
      game::GameManager::humvee_destroyed = 1;
      game::GameManager::heli_destroyed = 1;
      game::GameManager::tank_destroyed = 1;
      game::HUDFPS::frame_rates = 3 * 57.5;
      game::HUDFPS::frame_counter = 3;
      game::pay_level_reward(true, 2);
    } else if (what == "purchase") {
      if (!game::pay_and_set(kill_test::kWeaponPrice, game::keys::weapon_unlocked(kill_test::kWeapon), 1)) return 4;
    } else {
      std::fprintf(stderr, "store_kill_writer: unknown write '%s'\n", what.c_str());
      return 2;
    }
    eng::set_prefs(nullptr);  // closing folds the log into the file: more write points
    std::printf("points %lld\n", static_cast<long long>(test::FaultVfs::points - opened_at));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "store_kill_writer: %s\n", e.what());
    return 1;
  }
  return 0;
}
