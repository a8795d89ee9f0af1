// Templates: instances at a position and rotation, references relative to each instance's root,
// templates inside templates, and overrides.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/engine/core/scene_parts.h"
#include "tests/engine/core/test_support.h"

namespace core_test {
namespace {

using eng::Object;
using eng::Vec3;

// Compares the length of the difference, so the tolerance of 1e-4 covers the three axes together.
void expect_near(const Vec3& a, const Vec3& b) {
  EXPECT_LT(glm::length(a - b), 1e-4f) << eng::field_text(a) << " vs " << eng::field_text(b);
}

class Templates : public ::testing::Test {
 protected:
  void SetUp() override {
    w.set_fixed_frame_time(0.02f);
    // Probes built from a template wake inside instantiate, before a test could hand them a
    // journal, so they find it through this static pointer. TearDown clears it because j dies with
    // the fixture.
    Probe::scene_journal = &j;
  }
  void TearDown() override { Probe::scene_journal = nullptr; }
  std::shared_ptr<const eng::Template> turret() { return w.assets().load<eng::Template>("templates/turret"); }

  // Declared before the world and so destroyed after it, as members go in reverse order.
  Journal j;
  eng::World w{fixture_assets()};
};

TEST_F(Templates, InstantiateAtAPositionAndRotation) {
  const Vec3 at{10, 0, -4};
  const eng::Quat facing = eng::euler(0, 90, 0);
  Object& o = w.instantiate(*turret(), at, facing);
  expect_near(o.position(), at);
  EXPECT_LT(eng::angle_between(o.rotation(), facing), 1e-3f);
  // Children keep their place relative to the root: barrel at local (0, 1, 0.5).
  expect_near(o.find("barrel")->position(), at + facing * Vec3(0, 1, 0.5f));
  // The yaw of 90 carries +Z to +X, so the muzzle's offset (0, 1, 1.5) becomes (1.5, 1, 0) and it
  // stands at (11.5, 1, -4).
  expect_near(o.find("barrel/muzzle")->position(), at + facing * Vec3(0, 1, 1.5f));
  EXPECT_EQ(o.name(), "turret");
  EXPECT_EQ(o.tag(), "turret");
  EXPECT_EQ(w.find_all_with_tag("turret").size(), 1u);

  // Under a parent, position and rotation are still the world pose.
  Object& mount = w.create("mount");
  mount.set_local_position({1, 2, 3});
  mount.set_local_euler_angles({0, -45, 0});
  // The mount is moved and turned, so the pose would come out different if it were taken as local
  // to the parent.
  Object& mounted = w.instantiate(*turret(), at, facing, &mount);
  EXPECT_EQ(mounted.parent(), &mount);
  expect_near(mounted.position(), at);
  EXPECT_LT(eng::angle_between(mounted.rotation(), facing), 1e-3f);
}

TEST_F(Templates, CreationAndEnableRunBeforeInstantiateReturnsStartInTheNextFrame) {
  Object& o = w.instantiate(*turret());
  EXPECT_EQ(j.lines, (std::vector<std::string>{"barrel.awake", "barrel.enable"}));
  // Delivered at once: the poke lands in the journal ahead of start, which waits for the next
  // frame.
  o.find("barrel")->send_message("poke");
  // With a fixed frame time set, the 0 passed here is not the frame's length. The frame lasts 0.02
  // s, enough for one fixed step, which is why fixed stands between start and update.
  w.step(0);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"barrel.awake", "barrel.enable", "barrel.poke", "barrel.start",
                                               "barrel.fixed", "barrel.update", "barrel.late"}));
}

// Both instances come from the same template, so a reference bound once and shared would make the
// two gadgets point at one muzzle. Object and component references are both checked.
TEST_F(Templates, ReferencesAreRelativeToEachInstancesRoot) {
  Object& a = w.instantiate(*turret(), {0, 0, 0}, eng::kIdentity);
  Object& b = w.instantiate(*turret(), {5, 0, 0}, eng::kIdentity);
  auto* ga = a.get_component<Gadget>();
  auto* gb = b.get_component<Gadget>();
  EXPECT_EQ(ga->target.get(), a.find("barrel/muzzle"));
  EXPECT_EQ(gb->target.get(), b.find("barrel/muzzle"));
  EXPECT_EQ(ga->buddy.get(), a.find("barrel")->get_component<Probe>());
  EXPECT_EQ(gb->buddy.get(), b.find("barrel")->get_component<Probe>());
}

TEST_F(Templates, TemplatesInsideATemplateWithOverrides) {
  auto pair = w.assets().load<eng::Template>("templates/turret_pair");
  Object& o = w.instantiate(*pair);
  Object* left = o.find("left");
  Object* right = o.find("right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  // The outer template's reference reaches into a nested instance, so it can only resolve once the
  // inner template has been built.
  EXPECT_EQ(o.get_component<Gadget>()->target.get(), left->find("barrel/muzzle"));
  EXPECT_EQ(left->get_component<Gadget>()->count, 5);  // overridden
  EXPECT_EQ(right->get_component<Gadget>()->count, 1);  // the template's own value
  EXPECT_EQ(right->get_component<Gadget>()->target.get(), right->find("barrel/muzzle"));
  expect_near(right->position(), {2, 0, 0});
  EXPECT_EQ(left->tag(), "turret");
}

TEST_F(Templates, FromJsonWithARootReferenceAndALiveWorldReference) {
  // The target "." means the instance's own root, while a leading slash looks the path up in the
  // live world, so the anchor is created first.
  Object& anchor = w.create("anchor");
  // In nlohmann::json a brace list becomes an object only if each element is a two-item list
  // starting with a string. The components list holds two objects instead, so it becomes an array.
  eng::Json doc = {{"name", "marker"},
                   {"components", {{{"type", "Gadget"}, {"target", "."}}, {{"type", "Gadget"}, {"target", "/anchor"}}}}};
  auto t = eng::Template::from_json("templates/marker", doc);
  Object& o = w.instantiate(*t);
  auto gadgets = o.get_components<Gadget>();
  ASSERT_EQ(gadgets.size(), 2u);
  EXPECT_EQ(gadgets[0]->target.get(), &o);
  EXPECT_EQ(gadgets[1]->target.get(), &anchor);
}

TEST_F(Templates, AnInstanceCreatedInactiveWakesAtItsFirstActivation) {
  eng::Json doc = {{"name", "sleeper"}, {"active", false}, {"components", {{{"type", "Probe"}, {"label", "s"}}}}};
  Object& o = w.instantiate(*eng::Template::from_json("templates/sleeper", doc));
  // Not even awake has run: an inactive instance is built silently, and both calls come together
  // at the activation.
  EXPECT_TRUE(j.lines.empty());
  o.set_active(true);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"s.awake", "s.enable"}));
}

// A template named by id is only looked for at load; its document is read when it is first built,
// and a fault in it shows there, with the file's own message, until the file is mended.
TEST(TemplateById, TheDocumentIsReadWhenFirstBuilt) {
  TempAssets assets;
  // The text stops in the middle of the children array, yet the load below succeeds and the error
  // comes from instantiate.
  assets.write("templates/late.json", R"({"name": "late", "children": [)");
  eng::World w(assets.root());
  auto t = w.assets().load<eng::Template>("templates/late");
  try {
    w.instantiate(*t);
    ADD_FAILURE() << "built a template that is not JSON";
  } catch (const eng::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("late.json: not valid JSON"), std::string::npos) << e.what();
  }
  // The failed build must leave no half-made object in the world.
  EXPECT_EQ(w.find("late"), nullptr);
  assets.write("templates/late.json", R"({"name": "late", "tag": "late"})");
  // The same handle is used without a second load, so the earlier failure was not kept and the
  // mended file is read here.
  EXPECT_EQ(w.instantiate(*t).tag(), "late");

  try {
    w.assets().load<eng::Template>("templates/absent");
    ADD_FAILURE() << "loaded a template that is not there";
  } catch (const eng::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("absent.json: cannot be read"), std::string::npos) << e.what();
  }
}

TEST_F(Templates, TemplateOnActivateBuildsAtTheFirstActivationOnly) {
  Object& holder = w.create("holder");
  // Made inactive before the component is added, so no activation can come while content is still
  // unset.
  holder.set_active(false);
  auto* lazy = holder.add_component<eng::TemplateOnActivate>();
  lazy->content = turret();
  EXPECT_EQ(holder.child_count(), 0);
  EXPECT_TRUE(w.find_all_with_tag("turret").empty());

  holder.set_active(true);
  ASSERT_NE(lazy->built(), nullptr);
  EXPECT_EQ(lazy->built()->parent(), &holder);
  // The holder sits at the origin unturned, so the muzzle's world position equals its offset
  // within the template.
  expect_near(holder.find("turret/barrel/muzzle")->position(), Vec3(0, 1, 1.5f));
  EXPECT_EQ(j.lines, (std::vector<std::string>{"barrel.awake", "barrel.enable"}));

  // A second round of off and on must not build another turret: the child count and the tag search
  // both stay at one.
  holder.set_active(false);
  holder.set_active(true);
  EXPECT_EQ(holder.child_count(), 1);
  EXPECT_EQ(w.find_all_with_tag("turret").size(), 1u);
}

TEST(TemplateOnActivateFaults, ABrokenTemplateLeavesTheHolderEmptyAndSaysWhy) {
  TempAssets assets;
  // Valid JSON with a value of the wrong type: count is a number, so the fault appears when the
  // field is set and not when the text is parsed.
  assets.write("templates/broken.json", R"({"name": "broken", "components": [{"type": "Gadget", "count": "x"}]})");
  assets.write("scenes/lazy.json", R"({"objects": [{"name": "root", "children": [{"name": "holder", "active": false,
      "components": [{"type": "TemplateOnActivate", "content": "templates/broken"}]}]}]})");
  eng::World w(assets.root());
  w.load_scene("lazy");
  Object* holder = w.find("root")->find("holder");
  ASSERT_NE(holder, nullptr);
  // Capturing starts after the scene has loaded, so the messages checked below come from the
  // activation.
  eng::log::Capture log;
  // The build error does not escape from set_active. It goes to the log, naming the holder, the
  // template and the field, and the world can still be stepped afterwards.
  holder->set_active(true);
  EXPECT_EQ(holder->child_count(), 0);
  EXPECT_TRUE(log.contains("holder: TemplateOnActivate: template 'templates/broken'")) << log.text();
  EXPECT_TRUE(log.contains("Gadget.count")) << log.text();
  w.step(0.02f);
}

}  // namespace
}  // namespace core_test
