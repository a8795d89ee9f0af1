// The debug overlay: shown while it has lines, drawn over everything, emptied by its button,
// which takes touches before any widget.
#include "ui_fixture.h"

namespace uitest {
namespace {

TEST_F(UiFixture, DebugOverlayClearButtonEmptiesItAndTakesTheTouch) {
  eng::Object& c = canvas("hud", 100);
  eng::Object& under = element(c, "under_clear", {1230, 50}, {100, 100});
  under.add_component<ui::Image>();
  int clicks = 0;
  under.add_component<ui::Button>()->on_click.add([&] { ++clicks; });

  auto* overlay = w.create("DebugMessagesHolder").add_component<ui::DebugOverlay>();
  eng::render::DrawList2D empty;
  ui_sys.build_draw_list(empty);
  EXPECT_EQ(empty.quads.size(), 1u);  // only the button of the canvas: the overlay has no text

  overlay->write("Banner loaded from Simulated");
  overlay->object().send_message("write", eng::arg("Banner is on screen"));
  EXPECT_EQ(overlay->text, "Banner loaded from Simulated\nBanner is on screen");
  eng::render::DrawList2D shown;
  ui_sys.build_draw_list(shown);
  // Canvas first, then the overlay on top: backdrop, the glyphs, the button and its label.
  ASSERT_GT(shown.quads.size(), 10u);
  EXPECT_EQ(shown.quads[0].min, Vec2(1180, 0));
  const auto& backdrop = shown.quads[1];
  EXPECT_EQ(backdrop.max.y, 720.f);  // hangs from the top edge
  EXPECT_EQ(backdrop.min.x, 0.f);
  bool found_button = false;
  for (const auto& q : shown.quads)
    found_button |= q.min == Vec2(1180, 0) && q.max == Vec2(1280, 100) && &q != &shown.quads[0];
  EXPECT_TRUE(found_button);

  script.tap({640, 360});  // elsewhere: nothing happens
  frames(3);
  EXPECT_FALSE(overlay->text.empty());
  script.at_frame(script.frame()).drag({1230, 50}, {300, 300}, 3);  // off the button before lifting
  frames(6);
  EXPECT_FALSE(overlay->text.empty());
  script.at_frame(script.frame()).tap({1230, 50});
  frames(3);
  EXPECT_TRUE(overlay->text.empty());
  EXPECT_EQ(clicks, 0);  // the overlay had the finger, not the button below

  // Without text the button is gone and the widget below gets the touch again.
  script.at_frame(script.frame()).tap({1230, 50});
  frames(3);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
