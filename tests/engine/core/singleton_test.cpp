// Instance<T>(): the single T of the loaded scenes, or a fresh one kept across scene loads.
#include <gtest/gtest.h>

#include "tests/engine/core/test_support.h"

namespace core_test {
namespace {

// Carries one number that tells where an instance came from: the scene file sets it to 1, while
// one freshly made by Instance has the default 0.
class Keeper : public eng::Component {
  ENGINE_COMPONENT(Keeper)
 public:
  int value = 0;
  static void describe(eng::TypeBuilder<Keeper>& t) { t.field("value", &Keeper::value); }
};
ENGINE_REGISTER(Keeper)

const char* const kDuplicateLine =
    "You have more than one Keeper in the scene. You only need 1, it's a singleton!";

class Singleton : public ::testing::Test {
 protected:
  eng::World w{fixture_assets()};
};

TEST_F(Singleton, ExactlyOneIsTheInstanceAndItsObjectTakesTheTypeName) {
  w.load_scene("singleton_one");
  eng::Ref<eng::Object> holder(w.find("holder"));
  // Capturing starts before the first access, so a duplicate report made there would be seen.
  eng::log::Capture log;
  Keeper* k = eng::Instance<Keeper>();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->value, 1);
  EXPECT_EQ(&k->object(), holder.get());
  EXPECT_EQ(holder->name(), "Keeper");
  EXPECT_EQ(eng::Instance<Keeper>(), k);
  EXPECT_EQ(w.find_objects_of_type<Keeper>(true).size(), 1u);
  EXPECT_FALSE(log.contains("more than one"));

  // It belongs to its scene: gone with it, and the next access makes a fresh one.
  w.load_scene("empty");
  // An instance found in a scene is not kept across loads, unlike one that Instance creates
  // itself.
  EXPECT_FALSE(holder);
  Keeper* fresh = eng::Instance<Keeper>();
  EXPECT_EQ(fresh->value, 0);
  EXPECT_EQ(fresh->object().name(), "Keeper");
}

TEST_F(Singleton, MoreThanOneIsReportedAndAllTheirObjectsGiveWayToAFreshKeptOne) {
  w.load_scene("singleton_two");
  eng::Ref<eng::Object> first(w.find("first_holder"));
  eng::Ref<eng::Object> second(w.find("bystander")->find("second_holder"));
  eng::log::Capture log;
  Keeper* k = eng::Instance<Keeper>();
  EXPECT_EQ(log.count(kDuplicateLine), 1) << log.text();
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);  // inactive ones count too
  EXPECT_NE(w.find("bystander"), nullptr);  // only the objects carrying one go
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->value, 0);
  EXPECT_EQ(k->object().name(), "Keeper");
  // The argument true brings in inactive objects too, so this shows that k is the only Keeper left
  // anywhere.
  EXPECT_EQ(w.find_objects_of_type<Keeper>(true), std::vector<Keeper*>{k});

  eng::Ref<Keeper> kept(k);
  w.load_scene("empty");
  EXPECT_TRUE(kept);
  EXPECT_EQ(eng::Instance<Keeper>(), k);
  // Still 1: the second access found the remembered instance and reported nothing new.
  EXPECT_EQ(log.count(kDuplicateLine), 1);
}

TEST_F(Singleton, NoneCreatesAPersistentOneOnFirstUse) {
  w.load_scene("empty");
  Keeper* k = eng::Instance<Keeper>();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->object().name(), "Keeper");
  EXPECT_EQ(w.find("Keeper"), &k->object());
  eng::Ref<Keeper> kept(k);
  w.load_scene("singleton_one");  // a scene load, and that scene brings another Keeper along
  ASSERT_TRUE(kept);
  EXPECT_EQ(eng::Instance<Keeper>(), k);  // remembered while it exists

  w.destroy(k->object());
  // Checked only against null and not against k, since the new object may land at the same
  // address. That the old one is gone shows in kept.
  Keeper* again = eng::Instance<Keeper>();
  EXPECT_NE(again, nullptr);
  EXPECT_FALSE(kept);
}

TEST_F(Singleton, DuplicatesFoundDuringAFrameGoAtItsEnd) {
  w.set_fixed_frame_time(0.02f);
  w.load_scene("singleton_two");
  eng::Ref<eng::Object> first(w.find("first_holder"));
  // Asks for the instance during a frame and, right after it, whether the first duplicate is still
  // alive. The test on got limits this to one frame, so a later one can't overwrite the result.
  struct Asker : eng::System {
    Keeper* got = nullptr;
    bool first_alive_inside = false;
    eng::Ref<eng::Object> first;
    void on_advance(eng::World&, float) override {
      if (got) return;
      got = eng::Instance<Keeper>();
      first_alive_inside = bool(first);
    }
  };
  auto& asker = w.add_system<Asker>();
  asker.first = first;
  eng::log::Capture log;
  w.step(0);
  EXPECT_TRUE(asker.first_alive_inside);
  EXPECT_FALSE(first);
  ASSERT_NE(asker.got, nullptr);
  // The instance handed out in mid-frame must outlast the cleanup at the frame's end, or the
  // caller would be left holding a dead pointer.
  EXPECT_EQ(eng::Instance<Keeper>(), asker.got);
}

}  // namespace
}  // namespace core_test
