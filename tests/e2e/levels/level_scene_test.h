#pragma once
// The level scene set up for one level (the test parameter; 0 is the weapon trial) as a player
// reaches it after a first start-up and menu: seeded store, seeded random source, a fixed frame
// time, and the first frames played.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/platform/prefs_store.h"
#include "game/session/GameManager.h"
#include "game/session/first_run.h"

class LevelSceneTest : public ::testing::TestWithParam<int> {
 protected:
  void set_up_level(int frames) {
    eng::set_prefs(eng::PrefsStore::open_in_memory());
    game::first_run::seed_startup_values();
    game::first_run::seed_main_menu_values();
    eng::Random::seed(1);
    w.set_fixed_frame_time(kFrame);
    level = GetParam();
    game::GameManager::level_no = level;
    game::GameManager::game_mode = level == 0 ? 0 : 1;
    w.load_scene("assult_scene");
    w.run_frames(frames, kFrame);
  }
  void TearDown() override {
    eng::Time::set_time_scale(1);
    eng::set_prefs(nullptr);
  }

  static constexpr float kFrame = 1.f / 60.f;
  eng::World w{SNIPER_ASSET_DIR};
  int level = 0;
};
