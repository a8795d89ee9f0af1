// Pop-ups that grow when their panel opens: paced by time, still growing while the game is paused,
// restarting on every reopening, and showing the chained objects at the end (or half way).
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "game/ui/popup_scaling.h"

namespace {

class Popup : public ::testing::Test {
 protected:
  eng::World w{"."};
  eng::Object* panel = nullptr;
  eng::Object* chained = nullptr;

  template <class P>
  P* make() {
    panel = &w.create("panel");
    chained = &w.create("chained");
    chained->set_active(false);
    auto* p = panel->add_component<P>();
    p->initial_scale_factor = 0.2f;
    p->final_scale_factor = 1.f;
    p->speed = 2.f;  // half a second to full size
    p->next_obj = {chained};
    return p;
  }
  float scale() const { return panel->local_scale().x; }
};

TEST_F(Popup, GrowsToItsFinalScaleThenShowsTheChainedObjects) {
  auto* p = make<game::popup_scaling>();
  w.step(0.02f);
  EXPECT_NEAR(scale(), 0.2f + 0.8f * 0.f, 0.05f);
  for (int i = 0; i < 10; ++i) w.step(0.02f);
  EXPECT_GT(scale(), 0.3f);
  EXPECT_FALSE(chained->active_self());
  for (int i = 0; i < 30; ++i) w.step(0.02f);
  EXPECT_GE(p->incrementStep, 1.f);
  EXPECT_NEAR(scale(), 1.f, 0.05f);
  EXPECT_TRUE(chained->active_self());
}

TEST_F(Popup, GrowsWhilePausedAndRestartsWhenReopened) {
  auto* p = make<game::popup_scaling>();
  eng::Time::set_time_scale(0);
  w.step(0.02f);
  for (int i = 0; i < 10; ++i) w.step(0.02f);
  EXPECT_NEAR(p->incrementStep, 0.03f * 10, 0.031f);  // 0.03 a frame at time scale 0
  eng::Time::set_time_scale(1);
  panel->set_active(false);
  panel->set_active(true);
  EXPECT_FLOAT_EQ(p->incrementStep, 0.f);
  EXPECT_FLOAT_EQ(scale(), 0.2f);
  EXPECT_FALSE(chained->active_self());
}

TEST_F(Popup, TheClosingKindChainsHalfWay) {
  auto* p = make<game::popup_scaling_disable>();
  w.step(0.02f);
  while (p->incrementStep < 0.45f) w.step(0.02f);
  EXPECT_FALSE(chained->active_self());
  while (p->incrementStep < 0.55f) w.step(0.02f);
  EXPECT_TRUE(chained->active_self());
}

}  // namespace
