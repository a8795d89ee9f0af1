// The timed activation and effect helpers.
#include "vehicles_fixture.h"

#include "engine/physics/physics.h"
#include "game/fx/timed_activation.h"

namespace vehicles_test {
namespace {

using TimedHelpersTest = VehiclesFixture;

TEST_F(TimedHelpersTest, DisableAfterTimeRestartsItsDelayOnEveryEnable) {
  auto& mark = w.create("mark");
  mark.add_component<game::DisableAfterTime>()->lifeTime = 4;
  frames(100);  // 2 s
  mark.set_active(false);
  mark.set_active(true);
  // By now 5 s have passed since the mark was made, so a delay not restarted by the second enable
  // would already have hidden it.
  frames(150);  // 3 s after the new enable: still shown
  EXPECT_TRUE(mark.active_self());
  // 205 frames after the enable are 4.1 s, just past the lifetime of 4.
  frames(55);
  EXPECT_FALSE(mark.active_self());
}

// The plain child becomes a blocker, while the others each lack one condition: one has its own
// tag, one has no collider and one has a sphere.
TEST_F(TimedHelpersTest, AutoBlockerTagTagsOnlyUntaggedBoxAndMeshColliders) {
  auto& env = w.create("env");
  env.set_tag("env");
  auto& plain = w.create("plain", &env);
  plain.add_component<eng::BoxCollider>();
  auto& tagged = w.create("tagged", &env);
  tagged.set_tag("wood");
  tagged.add_component<eng::BoxCollider>();
  auto& no_collider = w.create("bare", &env);
  auto& sphere = w.create("sphere", &env);
  sphere.add_component<eng::SphereCollider>();
  w.create("helper").add_component<game::AutoBlockerTag>();
  frames(1);
  EXPECT_EQ(plain.tag(), "blocker");
  EXPECT_EQ(tagged.tag(), "wood");
  EXPECT_EQ(no_collider.tag(), "Untagged");
  EXPECT_EQ(sphere.tag(), "Untagged");
}

// No object tagged "env" exists here, and the helper answers with a single message.
TEST_F(TimedHelpersTest, AutoBlockerTagWithoutALevelLogsAndStops) {
  eng::log::Capture log;
  w.create("helper").add_component<game::AutoBlockerTag>();
  frames(1);
  EXPECT_EQ(log.count("Level Not Found"), 1);
}

TEST_F(TimedHelpersTest, CurveMoveShowsItsNextElementsOnceAtFortyPercent) {
  auto& panel = w.create("panel");
  panel.set_local_position({0, 0, 0});
  std::vector<eng::Ref<eng::Object>> next;
  for (int i = 0; i < 3; ++i) next.emplace_back(&w.create("next" + std::to_string(i)));
  auto* slide = panel.add_component<game::curveMove>();
  slide->curve = eng::AnimationCurve::linear(0, 0, 1, 1);
  slide->next_obj = next;
  frames(1);
  for (auto& n : next) EXPECT_FALSE(n->active_self());
  EXPECT_NEAR(panel.local_position().x, -200.f, 1e-3f);
  int shown_at = -1;
  // Stops at the first frame that shows the next element, so the step read below is the one that
  // crossed 0.4. The tolerance accepts 0.39 to 0.45, and shown_at stays -1 if nothing appears
  // within 60 frames.
  for (int f = 0; f < 60 && shown_at < 0; ++f) {
    frames(1);
    if (next[0]->active_self()) shown_at = f;
  }
  ASSERT_GE(shown_at, 0);
  EXPECT_NEAR(slide->incrementStep, 0.42f, 0.03f);
  for (auto& n : next) EXPECT_TRUE(n->active_self());
  // Another 1.2 s lets the slide end at x = 0, where the panel was placed before it began 200 to
  // the left.
  frames(60);
  EXPECT_NEAR(panel.local_position().x, 0.f, 1e-3f);
}

}  // namespace
}  // namespace vehicles_test
