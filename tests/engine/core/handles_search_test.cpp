// Weak handles after destruction, tag searches, finding objects by name, and component lookups
// through the hierarchy.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

using eng::Object;
using eng::Ref;
using eng::World;
using Names = std::vector<std::string>;

// Keeps the order of the input, so comparing the names also checks the order in which a search
// returns objects.
Names names_of(const std::vector<Object*>& objects) {
  Names out;
  for (Object* o : objects) out.push_back(o->name());
  return out;
}

// ---- weak handles ----

TEST(Handles, ObjectAndComponentHandlesReadMissingOnceTheFrameEnds) {
  Journal j;
  World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  Probe& killer = make_probe(w, j, "killer");
  Object& victim = w.create("victim");
  Object& child = w.create("child", &victim);
  // The handles cover the destroyed object, its child, a component on the child and that same
  // component through its base type. Destroying the parent has to clear all four.
  Ref<Object> victim_ref(&victim), child_ref(&child);
  Ref<IntReceiver> part(child.add_component<IntReceiver>());
  Ref<eng::Component> as_base(part);
  bool seen_during_frame = false;
  killer.hook = [&](Probe&, std::string_view what) {
    // The handle doubles as a run-once guard: once the victim is freed it reads false, and the
    // hook neither dereferences it nor destroys again.
    if (what != "update" || !victim_ref) return;
    w.destroy(*victim_ref);
    // Still there until the end of the frame, but already on its way out.
    seen_during_frame = victim_ref && part && victim_ref->destroying() && child_ref->destroying();
  };
  w.step(0);
  EXPECT_TRUE(seen_during_frame);
  for (bool alive : {bool(victim_ref), bool(child_ref), bool(part), bool(as_base)}) EXPECT_FALSE(alive);
  // A cleared handle and one that was never set both read false; destroyed() is what tells them
  // apart.
  EXPECT_TRUE(victim_ref.destroyed());
  EXPECT_TRUE(part.destroyed());
  EXPECT_EQ(victim_ref.get(), nullptr);
  EXPECT_FALSE(Ref<Object>().destroyed());  // never set is not "destroyed"
}

TEST(Handles, RemovingAComponentLeavesItsObject) {
  World w(SNIPER_ASSET_DIR);
  Object& o = w.create("o");
  Ref<IntReceiver> part(o.add_component<IntReceiver>());
  Ref<Object> obj(&o);
  // Between frames the removal takes effect at once, so the handle is checked without stepping the
  // world.
  o.remove_component(*part);
  EXPECT_FALSE(part);
  EXPECT_TRUE(obj);
  EXPECT_EQ(o.get_component<IntReceiver>(), nullptr);
}

TEST(Handles, DelayedDestructionHappensAfterItsGameTime) {
  World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  Object& o = w.create("shell");
  Ref<Object> h(&o);
  // The delay falls between the ends of the second and third frame rather than on one of them, so
  // rounding in the summed time can't change the outcome. Until it runs out the object is not
  // marked as being destroyed.
  w.destroy(o, 0.05f);
  EXPECT_FALSE(o.destroying());
  w.run_frames(2, 0);  // 0.04 s
  EXPECT_TRUE(h);
  w.run_frames(1, 0);  // 0.06 s
  EXPECT_FALSE(h);
}

// ---- tag searches ----

TEST(TagSearch, FindsOnlyLiveActiveObjectsAndFollowsTagChanges) {
  Journal j;
  World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  auto tagged = [&w](const char* name, const char* tag, Object* parent = nullptr) -> Object& {
    Object& o = w.create(name, parent);
    o.set_tag(tag);
    return o;
  };
  tagged("e1", "enemy_soldier");
  tagged("e2", "enemy_soldier").set_active(false);
  Object& hidden_parent = tagged("hidden", "Untagged");
  // e3 is active itself and is hidden only through its parent, while e2 above is switched off
  // directly. The search has to leave out both.
  tagged("e3", "enemy_soldier", &hidden_parent);
  hidden_parent.set_active(false);
  Object& doomed = tagged("e4", "enemy_soldier");
  Object& turncoat = tagged("e5", "enemy_soldier");
  Object& recruit = tagged("r1", "Untagged");
  tagged("e6", "enemy_soldier");

  turncoat.set_tag("Player");
  // r1 was created before e6 but gets this tag after it, and the results below list it last: the
  // order follows when the tag was given, not when the object was created.
  recruit.set_tag("enemy_soldier");

  Names during_frame;
  Probe& p = make_probe(w, j, "searcher");
  p.hook = [&](Probe&, std::string_view what) {
    if (what != "update" || !during_frame.empty()) return;
    w.destroy(doomed);  // missing for searches at once, though it lives to the end of the frame
    during_frame = names_of(w.find_all_with_tag("enemy_soldier"));
  };
  w.step(0);
  EXPECT_EQ(during_frame, (Names{"e1", "e6", "r1"}));
  // The same list as during the frame, so freeing e4 at the frame's end changes nothing for
  // searches.
  EXPECT_EQ(names_of(w.find_all_with_tag("enemy_soldier")), (Names{"e1", "e6", "r1"}));
  EXPECT_EQ(names_of(w.find_all_with_tag("Player")), Names{"e5"});
  ASSERT_NE(w.find_with_tag("enemy_soldier"), nullptr);
  EXPECT_EQ(w.find_with_tag("enemy_soldier")->name(), "e1");
  EXPECT_EQ(w.find_with_tag("no_such_tag"), nullptr);
  EXPECT_TRUE(turncoat.compare_tag("Player"));

  // Activation brings them back.
  hidden_parent.set_active(true);
  // e3 returns to its earlier place between e1 and e6 instead of going to the end. e2 is still
  // missing, because it is inactive itself.
  EXPECT_EQ(names_of(w.find_all_with_tag("enemy_soldier")), (Names{"e1", "e3", "e6", "r1"}));
}

// ---- finding by name ----

TEST(FindByName, PathsFromARootSkipInactiveObjectsUnlessAskedFromTheObject) {
  World w(SNIPER_ASSET_DIR);
  Object& player = w.create("Player");
  Object& camera = w.create("camera", &player);
  Object& gun = w.create("gun", &camera);
  Object& muzzle = w.create("muzzle", &gun);
  Object& other = w.create("Player");  // a second root of the same name, without children
  (void)other;

  EXPECT_EQ(w.find("Player/camera/gun/muzzle"), &muzzle);
  EXPECT_EQ(w.find("/Player/camera"), &camera);
  // Two roots share this name and the one created first is returned.
  EXPECT_EQ(w.find("Player"), &player);
  EXPECT_EQ(w.find("Player/camera/nothing"), nullptr);
  EXPECT_EQ(player.find("camera/gun"), &gun);
  EXPECT_EQ(player.find_descendant("muzzle"), &muzzle);

  // One inactive object on the path is enough to hide what lies below it from the world's search,
  // even though muzzle itself was not switched off.
  gun.set_active(false);
  EXPECT_EQ(w.find("Player/camera/gun/muzzle"), nullptr);
  EXPECT_EQ(player.find("camera/gun/muzzle"), &muzzle);  // the object's own lookup sees inactive ones

  // This frees gun and muzzle along with camera, so none of the three references may be used
  // afterwards.
  w.destroy(camera);
  EXPECT_EQ(player.find("camera"), nullptr);
}

// ---- component lookups ----

TEST(ComponentLookup, InParentInChildrenAndOfType) {
  World w(SNIPER_ASSET_DIR);
  Object& root = w.create("root");
  Object& a = w.create("a", &root);
  Object& a1 = w.create("a1", &a);
  Object& b = w.create("b", &root);
  Object& b1 = w.create("b1", &b);
  auto receiver = [](Object& o) {
    auto* r = o.add_component<IntReceiver>();
    // Labels each component with its object's name, so a result list can be compared as plain
    // text.
    r->label = o.name();
    return r;
  };
  IntReceiver* at_root = receiver(root);
  receiver(a1);
  IntReceiver* at_b = receiver(b);
  receiver(b1);
  b1.add_component<FloatReceiver>();

  // In parent: self first, then the nearest ancestor.
  EXPECT_EQ(b1.get_component_in_parent<IntReceiver>()->label, "b1");
  EXPECT_EQ(a1.get_component_in_parent<FloatReceiver>(), nullptr);
  // a has no receiver of its own, so the lookup climbs to the root.
  EXPECT_EQ(a.get_component_in_parent<IntReceiver>(), at_root);
  EXPECT_EQ(b1.get_component_in_parent<FloatReceiver>(), b1.get_component<FloatReceiver>());

  // In children: self first, then depth first in hierarchy order.
  auto labels = [](const std::vector<IntReceiver*>& v) {
    Names out;
    for (auto* r : v) out.push_back(r->label);
    return out;
  };
  EXPECT_EQ(labels(root.get_components_in_children<IntReceiver>()), (Names{"root", "a1", "b", "b1"}));
  EXPECT_EQ(a.get_component_in_children<IntReceiver>()->label, "a1");
  EXPECT_EQ(root.get_component_in_children<FloatReceiver>(), b1.get_component<FloatReceiver>());
  // Moves b ahead of a among the root's children. The lists below change with it, which shows that
  // they follow the current sibling order and not the order of creation.
  b.set_sibling_index(0);
  EXPECT_EQ(labels(root.get_components_in_children<IntReceiver>()), (Names{"root", "b", "b1", "a1"}));
  b.set_active(false);
  EXPECT_EQ(labels(root.get_components_in_children<IntReceiver>()), (Names{"root", "a1"}));
  EXPECT_EQ(labels(root.get_components_in_children<IntReceiver>(true)), (Names{"root", "b", "b1", "a1"}));
  // The only FloatReceiver is on b1, which is inactive through its parent b.
  EXPECT_EQ(root.get_component_in_children<FloatReceiver>(), nullptr);

  // Of type: creation order, inactive ones only when asked, removed ones never.
  EXPECT_EQ(labels(w.find_objects_of_type<IntReceiver>()), (Names{"root", "a1"}));
  // b comes after a1 here although it now precedes a in the hierarchy, because this search goes by
  // creation order.
  EXPECT_EQ(labels(w.find_objects_of_type<IntReceiver>(true)), (Names{"root", "a1", "b", "b1"}));
  b.remove_component(*at_b);
  EXPECT_EQ(labels(w.find_objects_of_type<IntReceiver>(true)), (Names{"root", "a1", "b1"}));
  EXPECT_EQ(w.find_object_of_type<FloatReceiver>(), nullptr);
  EXPECT_NE(w.find_object_of_type<FloatReceiver>(true), nullptr);
  // Through a base type too.
  EXPECT_EQ(w.find_objects_of_type<eng::Component>(true).size(), 4u);
}

TEST(ComponentLookup, AnObjectOnItsWayOutIsNotFoundByType) {
  Journal j;
  World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  Object& doomed = w.create("doomed");
  doomed.add_component<FloatReceiver>();
  // 99 means the search has not run yet. It keeps the hook to a single pass, and the final check
  // fails if the hook was never called.
  size_t found_after_destroy = 99;
  make_probe(w, j, "p").hook = [&](Probe&, std::string_view what) {
    if (what != "update" || found_after_destroy != 99) return;
    w.destroy(doomed);
    // Inside a frame the object is not freed yet, so this shows that being marked for destruction
    // is enough to hide it, even from a search that includes inactive objects.
    found_after_destroy = w.find_objects_of_type<FloatReceiver>(true).size();
  };
  w.step(0);
  EXPECT_EQ(found_after_destroy, 0u);
}

}  // namespace
}  // namespace core_test
