// Scene loading: what a file sets, synchronous and reloaded scenes, the switch at the end of a
// frame, asynchronous loads with progress and hold-back, and objects kept across loads.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/engine/core/scene_parts.h"
#include "tests/engine/core/test_support.h"

namespace core_test {
namespace {

using eng::Object;
using eng::Ref;

// Gives every test a fixed step of 0.02 s and a journal that probes write to. j is declared before
// w, so it is destroyed after it and is still there while the world takes its objects down.
class SceneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    w.set_fixed_frame_time(0.02f);
    // Has to be set before a scene is loaded: probes built from a file get no journal argument,
    // and this static pointer is how their calls reach j. It is shared by all tests, so TearDown
    // clears it before j goes away.
    Probe::scene_journal = &j;
  }
  void TearDown() override { Probe::scene_journal = nullptr; }

  Journal j;
  eng::World w{fixture_assets()};
};

TEST_F(SceneLoad, AFileSetsTransformsTagsLayersActivityAndEveryKindOfField) {
  w.load_scene("basic");
  EXPECT_EQ(w.active_scene(), "basic");
  Object* player = w.find("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->layer(), 8);
  EXPECT_NEAR(player->position().y, 1.7f, 1e-6f);
  EXPECT_NEAR(player->forward().x, 1.f, 1e-5f);  // rotation [0, 90, 0]: facing +X

  auto* g = player->get_component<Gadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->count, 3);
  EXPECT_FLOAT_EQ(g->speed, 2.5f);
  EXPECT_TRUE(g->armed);
  EXPECT_EQ(g->title, "rifle");
  EXPECT_EQ(g->offset, eng::Vec3(1, 2, 3));
  // A colour byte of 128, hex 80, becomes 128 / 255, about 0.502.
  EXPECT_NEAR(g->tint.g, 128.f / 255.f, 1e-6f);
  EXPECT_FLOAT_EQ(g->tint.a, 1.f);
  // Compared by the angle between them and not by component, because q and -q stand for the same
  // rotation.
  EXPECT_LT(eng::angle_between(g->aim, eng::euler(0, 45, 0)), 1e-3f);
  EXPECT_EQ(g->target.get(), w.find("Player/camera/gun"));
  ASSERT_TRUE(g->buddy);
  EXPECT_EQ(g->buddy->label, "soldier");
  EXPECT_EQ(g->codes, (std::vector<int>{1, 2, 3}));
  ASSERT_NE(g->spawn, nullptr);
  EXPECT_EQ(g->spawn->id(), "templates/turret");
  EXPECT_EQ(g->mode, GadgetMode::Burst);
  EXPECT_EQ(g->extra["zoom"][1], 4);

  EXPECT_EQ(w.find_all_with_tag("enemy_soldier").size(), 1u);  // "reserve" is inactive
  // The world's find skips inactive objects, while find on the parent object, used next, does
  // reach them.
  EXPECT_EQ(w.find("Enemies/reserve"), nullptr);
  ASSERT_NE(w.find("Enemies")->find("reserve"), nullptr);

  // The template instance, with its overrides.
  Object* turret = w.find("Turret");
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->tag(), "turret");
  EXPECT_EQ(turret->position(), eng::Vec3(5, 0, 5));
  EXPECT_EQ(turret->get_component<Gadget>()->count, 9);
  EXPECT_EQ(turret->find("barrel")->get_component<Probe>()->label, "overridden barrel");
  // The reference must lead to the muzzle of this very instance, so a path inside a template is
  // resolved against the objects built from it.
  EXPECT_EQ(turret->get_component<Gadget>()->target.get(), turret->find("barrel/muzzle"));

  // Creation ran in scene order once everything was built.
  EXPECT_EQ(j.lines.front(), "gun.awake");
}

TEST_F(SceneLoad, LoadingReplacesTheSceneAndReloadBuildsItAfresh) {
  w.load_scene("basic");
  // A Ref turns false once its object is destroyed, so it can be asked after the load, when a raw
  // pointer would dangle.
  Ref<Object> old_player(w.find("Player"));
  w.load_scene("other");
  EXPECT_EQ(w.active_scene(), "other");
  EXPECT_FALSE(old_player);
  EXPECT_EQ(w.find("Player"), nullptr);
  EXPECT_NE(w.find("Menu"), nullptr);

  Ref<Object> old_menu(w.find("Menu"));
  // Marks the running object with a tag the file does not have. Seeing "menu" again after the
  // reload shows that it was built from the file and not carried over.
  old_menu->set_tag("changed");
  w.reload_scene();
  EXPECT_EQ(w.active_scene(), "other");
  EXPECT_FALSE(old_menu);
  ASSERT_NE(w.find("Menu"), nullptr);
  EXPECT_EQ(w.find("Menu")->tag(), "menu");
  EXPECT_EQ(w.roots().size(), 1u);
}

TEST_F(SceneLoad, InsideAFrameTheSwitchWaitsForTheEndOfThatFrame) {
  w.load_scene("basic");
  eng::World& world = w;
  // Asks for the load from inside a frame, once; the asked flag keeps later frames from loading
  // again. The scene is looked at straight after the call, where "Player" must still be found and
  // "Menu" must not.
  struct Loader : eng::System {
    bool asked = false, old_scene_seen_after_asking = false;
    void on_advance(eng::World& world, float) override {
      if (asked) return;
      asked = true;
      world.load_scene("other");
      old_scene_seen_after_asking = world.find("Player") != nullptr && world.find("Menu") == nullptr;
    }
  };
  auto& loader = world.add_system<Loader>();
  w.step(0);
  EXPECT_TRUE(loader.old_scene_seen_after_asking);
  EXPECT_EQ(w.active_scene(), "other");
  EXPECT_EQ(w.find("Player"), nullptr);
}

TEST_F(SceneLoad, AsynchronousLoadReportsProgressHoldsAtNineTenthsAndSwitchesAtTheEndOfTheReleasingFrame) {
  w.load_scene("basic");
  auto load = w.load_scene_async("other");
  // Must be set before the first step, or the switch could happen as soon as the file is ready.
  load->allow_activation = false;
  float last = 0;
  int frames = 0;
  // The file is parsed on a worker; frames go on meanwhile. Bounded in frames, not in time.
  while (load->progress() < 0.9f && frames < 5000) {
    EXPECT_GE(load->progress(), last);
    EXPECT_LE(load->progress(), 0.9f);
    last = load->progress();
    w.step(0);
    ++frames;
    // Gives the worker time to parse, so the 5000 frames are not used up before it has finished.
    if (load->progress() < 0.9f) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // An ASSERT, because everything below relies on the load having got as far as it can without
  // being released.
  ASSERT_FLOAT_EQ(load->progress(), 0.9f);
  for (int i = 0; i < 5; ++i) w.step(0);  // held back: still 0.9, old scene still running
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->done());
  EXPECT_EQ(w.active_scene(), "basic");
  EXPECT_NE(w.find("Player"), nullptr);
  EXPECT_EQ(w.find("Menu"), nullptr);  // built, but not part of the scene yet
  EXPECT_EQ(w.find_objects_of_type<Probe>(true).size(), 3u);  // nor found by type

  // Released from inside a frame: the old scene still runs to that frame's end.
  bool old_scene_in_late_update = false;
  Probe* gun = w.find("Player/camera/gun")->get_component<Probe>();
  // The update hook releases the load and the late hook of the same frame then checks which scene
  // is active. The lambda captures locals by reference, which holds because the probe goes away
  // with "basic" at the end of this step.
  gun->hook = [&](Probe& self, std::string_view what) {
    if (what == "update") load->allow_activation = true;
    if (what == "late") old_scene_in_late_update = self.world().active_scene() == "basic";
  };
  w.step(0);
  EXPECT_TRUE(old_scene_in_late_update);
  EXPECT_TRUE(load->done());
  EXPECT_FALSE(load->failed());
  EXPECT_FLOAT_EQ(load->progress(), 1.f);
  EXPECT_EQ(w.active_scene(), "other");
  EXPECT_NE(w.find("Menu"), nullptr);
  EXPECT_EQ(w.find("Player"), nullptr);
}

TEST_F(SceneLoad, AFailedAsynchronousLoadLeavesTheSceneRunning) {
  w.load_scene("basic");
  const std::string before = describe_world(w);
  eng::log::Capture log;
  auto load = w.load_scene_async("no_such_scene");
  for (int i = 0; i < 5000 && !load->done(); ++i) {
    w.step(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A failed load also counts as done, so a caller waiting on done() does not wait forever. The
  // reason comes through error(), not as an exception out of step().
  ASSERT_TRUE(load->done());
  EXPECT_TRUE(load->failed());
  EXPECT_NE(load->error().find("no_such_scene"), std::string::npos) << load->error();
  EXPECT_EQ(w.active_scene(), "basic");
  EXPECT_EQ(describe_world(w), before);
}

TEST_F(SceneLoad, DestroyingTheWorldWithALoadInFlightIsSafe) {
  auto world = std::make_unique<eng::World>(fixture_assets());
  auto load = world->load_scene_async("basic");
  world.reset();  // waits for the worker; the load handle outlives the world
  w.make_current();
  EXPECT_FALSE(load->done());
}

TEST_F(SceneLoad, KeptObjectsSurviveLoadsWithTheirChildrenRoutinesAndDelayedDestruction) {
  w.load_scene("basic");
  j.only = {"ping"};
  // Loading "basic" has already written lines, and the check further down compares the whole list.
  j.lines.clear();
  Object& music = w.create("music");
  Object& track = w.create("track", &music);
  Object& fuse = w.create("fuse");
  w.keep_across_scenes(track);  // keeping a child keeps its whole root
  w.keep_across_scenes(fuse);
  w.destroy(fuse, 0.1f);
  Probe* p = music.add_component<Probe>("music", &j);
  p->invoke("ping", 0.05f);
  Ref<Object> music_ref(&music), track_ref(&track), fuse_ref(&fuse), player(w.find("Player"));

  w.load_scene("other");
  EXPECT_FALSE(player);
  EXPECT_TRUE(music_ref);
  EXPECT_TRUE(track_ref);
  EXPECT_EQ(track.parent(), &music);
  EXPECT_NE(w.find("music/track"), nullptr);
  // Three frames of 0.02 s make 0.06 s: past the ping at 0.05 s but short of the fuse's 0.1 s.
  // Three more make 0.12 s, and the fuse is gone.
  w.run_frames(3, 0);
  EXPECT_EQ(j.lines, std::vector<std::string>{"music.ping"});
  EXPECT_TRUE(fuse_ref);
  w.run_frames(3, 0);
  EXPECT_FALSE(fuse_ref);  // its delayed destruction was not lost in the switch
  w.load_scene("basic");
  EXPECT_TRUE(music_ref);
}

TEST_F(SceneLoad, AdditiveLoadAddsWithoutUnloading) {
  w.load_scene("basic");
  w.load_scene_additive("other");
  // The added scene's objects join the world, but the active scene keeps its name.
  EXPECT_EQ(w.active_scene(), "basic");
  EXPECT_NE(w.find("Player"), nullptr);
  EXPECT_NE(w.find("Menu"), nullptr);
}

}  // namespace
}  // namespace core_test
