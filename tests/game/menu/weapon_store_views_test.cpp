// The weapon store's smaller views: clip-size marks by level, the carousel's wrap, the item views.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/platform/prefs_store.h"
#include "game/menu/weapon_store_views.h"
#include "game/names.h"

namespace {

// The views take saved levels and selections from eng::prefs(), so SetUp installs a fresh
// in-memory store before the test body creates a view. The world is a member, so it is destroyed
// after TearDown has already withdrawn that store.
class StoreViews : public ::testing::Test {
 protected:
  void SetUp() override { eng::set_prefs(eng::PrefsStore::open_in_memory()); }
  void TearDown() override { eng::set_prefs(nullptr); }
  eng::World w{"."};
  // Element 0 counts towards n: objects(4) makes o0 to o3, which gives the marks and the carousel
  // three usable entries, 1 to 3.
  std::vector<eng::Ref<eng::Object>> objects(int n) {
    std::vector<eng::Ref<eng::Object>> v;
    for (int i = 0; i < n; ++i) v.emplace_back(&w.create("o" + std::to_string(i)));
    return v;
  }
};

TEST_F(StoreViews, ClipMarksLightUpToTheLevelAndThePriceIsTheNextOne) {
  struct Case {
    int level;
    int lit;
    bool button;
    const char* price;
  };
  // The price sits at index level + 1: level 1 reads upgrade_prices[2] = 20 and level 2 reads [3]
  // = 30. Level 3 equals final_value, so the button hides and the price is empty.
  for (Case c : {Case{1, 1, true, "20"}, Case{2, 2, true, "30"}, Case{3, 3, false, ""}}) {
    SCOPED_TRACE(c.level);
    eng::prefs().set_int(game::keys::weapon_clipsize(2), c.level);
    auto& holder = w.create("marks");
    // Held inactive until every field is set, because no frame runs before the checks: activation
    // itself must fill in the view.
    holder.set_active(false);
    auto* marks = holder.add_component<game::clip_size_controller>();
    marks->weapon_number = 2;
    marks->final_value = 3;
    marks->blips = objects(4);
    marks->upgrade_btn = &w.create("button");
    auto& label = w.create("price");
    marks->upgrade_price_text = label.add_component<eng::ui::Text>();
    marks->upgrade_prices = {0, 0, 20, 30};
    holder.set_active(true);
    int lit = 0;
    for (size_t i = 1; i < marks->blips.size(); ++i) lit += marks->blips[i]->active_self() ? 1 : 0;
    EXPECT_EQ(lit, c.lit);
    EXPECT_EQ(marks->upgrade_btn->active_self(), c.button);
    EXPECT_EQ(marks->upgrade_price_text->text, c.price);
  }
}

TEST_F(StoreViews, TheCarouselWrapsAndNeverShowsElementZero) {
  auto& holder = w.create("carousel");
  auto* c = holder.add_component<game::StoreItemController>();
  c->panels = objects(4);
  w.step(0.02f);  // first frame: Next shows panel 1
  EXPECT_EQ(c->counter, 1);
  EXPECT_TRUE(c->panels[1]->active_self());
  EXPECT_FALSE(c->panels[0]->active_self());
  c->Next();
  c->Next();
  EXPECT_EQ(c->counter, 3);
  c->Next();
  EXPECT_EQ(c->counter, 1);
  c->Previous();
  EXPECT_EQ(c->counter, 3);
  EXPECT_TRUE(c->panels[3]->active_self());
  EXPECT_FALSE(c->panels[0]->active_self());
}

TEST_F(StoreViews, ItemViewsShowTheEquippedWeaponFirst) {
  eng::prefs().set_int(game::keys::weapon_sel_1, 2);
  auto& holder = w.create("items");
  auto* v = holder.add_component<game::store_item_open>();
  v->items = objects(3);
  v->items_button = objects(3);
  // An item without an upgrade object is a null entry, which the view has to accept.
  v->items_upgrade = {nullptr, nullptr, nullptr};
  w.step(0.02f);
  EXPECT_TRUE(v->items[2]->active_self());
  EXPECT_FALSE(v->items[1]->active_self());
  // No step follows, so the click must switch the views immediately.
  v->item_clicked(1);
  EXPECT_TRUE(v->items[1]->active_self());
  EXPECT_TRUE(v->items_button[1]->active_self());
  EXPECT_FALSE(v->items[2]->active_self());
}

}  // namespace
