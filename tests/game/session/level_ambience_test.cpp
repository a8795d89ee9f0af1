// The level's look at its start: scenery switched off by the last level's frame rate, the sky of
// the public sequence, and the fog of the sky chosen.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/render.h"
#include "game/names.h"
#include "game/session/GameManager.h"
#include "game/session/level_ambience.h"

namespace {

TEST(LevelOptimizer, ListsSwitchedOffByTheStoredFrameRate) {
  struct Case {
    float fps;
    int off;
  };
  // The bands have gaps between them: 56 switches off one list and 52 two, while 55, 50, 47 and 45
  // switch off none. 44.9 shows that the band giving 4 begins just below 45.
  for (Case c : {Case{60, 0}, Case{57, 0}, Case{56, 1}, Case{55, 0}, Case{52, 2}, Case{50, 0}, Case{47, 0},
                 Case{45, 0}, Case{44.9f, 4}, Case{10, 4}}) {
    SCOPED_TRACE(c.fps);
    EXPECT_EQ(game::level_optimizer::lists_switched_off(c.fps), c.off);
  }
}

TEST(LevelOptimizer, ALevelAfterASlowOneStartsWithoutTheFirstLists) {
  // There is no fixture here, so the test installs its own store, and does so before the optimizer
  // can read the frame rate from it.
  eng::set_prefs(eng::PrefsStore::open_in_memory());
  eng::World w(".");
  // 52 stands for two lists, so list1 and list2 go dark and list3 stays.
  eng::prefs().set_float(game::keys::level_end_total_fps, 52.f);
  auto& a = w.create("a");
  auto& b = w.create("b");
  auto& c = w.create("c");
  auto& opt = w.create("optimizer");
  auto* o = opt.add_component<game::level_optimizer>();
  o->list1 = {&a};
  o->list2 = {&b};
  o->list3 = {&c};
  w.step(0.02f);
  EXPECT_FALSE(a.active_self());
  EXPECT_FALSE(b.active_self());
  EXPECT_TRUE(c.active_self());
  // Keeps the stored rate out of later tests. The world is destroyed only after this, so tearing
  // down its components must not need the store.
  eng::set_prefs(nullptr);
}

TEST(SkySequence, PublicSequenceOrTheRandomSkyPastItsEnd) {
  // The last argument is the random sky drawn beforehand. 7 does not occur in seq, so getting it
  // proves the fallback was taken.
  const std::vector<int> seq = {0, 2, -1, 1};
  EXPECT_EQ(game::env_start_meta::public_sky(seq, 1, 7), 2);
  EXPECT_EQ(game::env_start_meta::public_sky(seq, 3, 7), 1);
  EXPECT_EQ(game::env_start_meta::public_sky(seq, 2, 7), 7);   // -1: random
  EXPECT_EQ(game::env_start_meta::public_sky(seq, 12, 7), 7);  // past the table: random
}

TEST(SkySequence, TheChosenSkyColoursTheAmbientAndTheFog) {
  eng::set_prefs(eng::PrefsStore::open_in_memory());
  eng::World w(".");
  game::GameManager::level_no = 1;
  auto& o = w.create("ambience");
  auto* meta = o.add_component<game::env_start_meta>();
  meta->start_effects_type = game::env_start_meta::start_effects::public_seq;
  meta->skyboxes = {nullptr, nullptr, nullptr};
  meta->ambient_color = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  // Level 1 reads entry 1, which is sky 2, so ambient light and fog must both take the third
  // colour, blue.
  meta->public_seq_array = {0, 2};
  w.step(0.02f);
  auto& rs = eng::render::RenderSettings::of(w);
  EXPECT_EQ(rs.ambient_color, eng::Color(0, 0, 1, 1));
  EXPECT_EQ(rs.fog_color, eng::Color(0, 0, 1, 1));
  EXPECT_GE(rs.fog_density, 0.002f);
  EXPECT_LE(rs.fog_density, 0.003f);
  eng::set_prefs(nullptr);
}

}  // namespace
