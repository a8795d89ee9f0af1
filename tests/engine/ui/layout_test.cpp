// Canvas scaling and rectangle layout: anchors, pivots, nesting, rotation and scale.
#include <cmath>

#include "ui_fixture.h"

namespace uitest {
namespace {

TEST(CanvasScale, FollowsTheReferenceResolutionByTheMatchFactor) {
  struct Case {
    Vec2 screen;
    float match;
    bool scale_with_screen;
    float want;
  };
  const Case cases[] = {
      {{1280, 720}, 0.5f, true, 1.f},
      {{1920, 1080}, 0.f, true, 1.5f},
      {{1920, 1080}, 1.f, true, 1.5f},
      {{2560, 720}, 0.f, true, 2.f},   // width decides
      {{2560, 720}, 1.f, true, 1.f},   // height decides
      {{2560, 720}, 0.5f, true, std::sqrt(2.f)},
      {{2560, 720}, 7.f, true, 1.f},   // out of range: clamped to 1
      {{2560, 720}, 0.5f, false, 1.25f},
  };
  eng::World w(SNIPER_ASSET_DIR);
  auto* c = w.create("c").add_component<ui::Canvas>();
  c->scale_factor = 1.25f;
  for (const Case& k : cases) {
    c->match_width_or_height = k.match;
    c->scale_with_screen_size = k.scale_with_screen;
    EXPECT_NEAR(c->scale_for(k.screen), k.want, 1e-5f) << k.screen.x << "x" << k.screen.y << " match " << k.match;
  }
}

// The same elements on three screens: the reference one, twice its size, and a wider one whose
// canvas keeps the reference height (match 1) and so gains width.
TEST_F(UiFixture, AnchorsAndPivotsGivePixelRectsOnEveryScreen) {
  eng::Object& c = canvas();
  c.get_component<ui::Canvas>()->match_width_or_height = 1.f;
  auto make = [&](eng::Object& parent, const char* name, Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size) {
    eng::Object& o = w.create(name, &parent);
    auto* rt = o.add_component<ui::RectTransform>();
    rt->set_anchors(amin, amax).set_pivot(pivot).set_position(pos).set_size(size);
    return rt;
  };
  auto* corner = make(c, "corner", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 50});
  auto* margins = make(c, "margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
  auto* title = make(c, "title", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {200, 40});
  auto* left_half = make(title->object(), "left_half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  auto* offset = make(c, "offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, {50, 50});

  struct Want {
    ui::RectTransform* rt;
    ui::Rect at_1280x720, at_2560x1440, at_1600x720;
  };
  const Want wants[] = {
      {corner, {{1160, 20}, {1260, 70}}, {{2320, 40}, {2520, 140}}, {{1480, 20}, {1580, 70}}},
      {margins, {{20, 20}, {1260, 700}}, {{40, 40}, {2520, 1400}}, {{20, 20}, {1580, 700}}},
      {title, {{540, 670}, {740, 710}}, {{1080, 1340}, {1480, 1420}}, {{700, 670}, {900, 710}}},
      {left_half, {{540, 670}, {640, 710}}, {{1080, 1340}, {1280, 1420}}, {{700, 670}, {800, 710}}},
      {offset, {{650, 370}, {700, 420}}, {{1300, 740}, {1400, 840}}, {{810, 370}, {860, 420}}},
  };
  const std::pair<Vec2, ui::Rect Want::*> screens[] = {
      {{1280, 720}, &Want::at_1280x720}, {{2560, 1440}, &Want::at_2560x1440}, {{1600, 720}, &Want::at_1600x720}};
  for (const auto& [screen, field] : screens) {
    input.set_screen_size(int(screen.x), int(screen.y));
    ui_sys.layout_now();
    for (const Want& want : wants) {
      SCOPED_TRACE(want.rt->object().name() + " at " + std::to_string(int(screen.x)));
      ui::Rect got = want.rt->screen_rect();
      const ui::Rect& exp = want.*field;
      EXPECT_NEAR(got.min.x, exp.min.x, 1e-3f);
      EXPECT_NEAR(got.min.y, exp.min.y, 1e-3f);
      EXPECT_NEAR(got.max.x, exp.max.x, 1e-3f);
      EXPECT_NEAR(got.max.y, exp.max.y, 1e-3f);
    }
  }
}

TEST_F(UiFixture, RotationAndScaleTurnElementsAboutTheirPivot) {
  eng::Object& c = canvas();
  // A knob 100 long, pivot at its left end, turned a quarter to the left: it points up.
  eng::Object& knob = element(c, "knob", {640, 360}, {100, 20});
  auto* rt = knob.get_component<ui::RectTransform>();
  rt->set_pivot({0, 0.5f});
  knob.add_component<ui::Image>();
  knob.set_local_euler_angles({0, 0, 90});
  // A panel at half scale: its child shrinks towards the panel's pivot.
  eng::Object& panel = element(c, "panel", {200, 200}, {200, 200});
  panel.set_local_scale({0.5f, 0.5f, 1});
  eng::Object& child = element(panel, "child", {150, 100}, {100, 100});  // right half of the panel
  child.add_component<ui::Image>();
  ui_sys.layout_now();

  ui::Rect r = rt->screen_rect();
  EXPECT_NEAR(r.min.x, 630, 1e-3f);
  EXPECT_NEAR(r.max.x, 650, 1e-3f);
  EXPECT_NEAR(r.min.y, 360, 1e-3f);
  EXPECT_NEAR(r.max.y, 460, 1e-3f);
  EXPECT_TRUE(rt->contains_screen_point({640, 450}));
  EXPECT_FALSE(rt->contains_screen_point({700, 362}));  // where it lay before turning
  EXPECT_EQ(ui_sys.raycast({645, 440}), knob.get_component<ui::Image>());

  ui::Rect cr = child.get_component<ui::RectTransform>()->screen_rect();
  EXPECT_NEAR(cr.min.x, 200, 1e-3f);
  EXPECT_NEAR(cr.max.x, 250, 1e-3f);
  EXPECT_NEAR(cr.min.y, 175, 1e-3f);
  EXPECT_NEAR(cr.max.y, 225, 1e-3f);

  // Moving an element to a pixel goes through its anchored position.
  rt->set_screen_position({100, 50});
  ui_sys.layout_now();
  EXPECT_NEAR(rt->screen_position().x, 100, 1e-3f);
  EXPECT_NEAR(rt->screen_position().y, 50, 1e-3f);
}

}  // namespace
}  // namespace uitest
