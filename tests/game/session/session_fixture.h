#pragma once
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/platform/prefs_store.h"
#include "game/audio/GameManager1.h"
#include "game/audio/interactive_sound_player.h"
#include "game/session/GameManager.h"
#include "game/session/HUDFPS.h"
#include "game/session/game_data.h"
#include "game/ui/InGameGUI.h"

namespace session_test {

// A world, a fresh in-memory store, a seeded random source and every class-wide level state put
// back to how a program starts.
class SessionFixture : public ::testing::Test {
 protected:
  eng::World w{SNIPER_ASSET_DIR};

  void SetUp() override;
  void TearDown() override;
  // Empties the world and puts the class-wide state back, for the next case of a table.
  void next_case();
  virtual void build() {}

  // The object tagged "ingamegui" with the level's GameManager and a display whose four panels
  // exist (in-level and pause shown, success and failure hidden).
  struct Hud {
    eng::Object* obj;
    game::GameManager* manager;
    game::InGameGUI* gui;
  };
  Hud make_hud();
  eng::Object& make_enemy(const char* tag);
  // A cue player whose win and loss lines are the clips "won" and "lost".
  game::interactive_sound_player& make_cue_player();
  std::vector<std::string> sounding() const;
};

}  // namespace session_test
