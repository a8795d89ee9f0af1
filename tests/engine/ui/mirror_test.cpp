// Right-to-left layout: rectangles placed as in a mirror, with texts, fills, sliders, lists and
// touches following, and the ways to keep an element or a canvas as the scene lays it out.
#include "ui_fixture.h"

namespace uitest {
namespace {

using Dir = ui::LayoutDirection;

// Creates a child with each layout value given. Anchors are fractions of the parent; where the two
// anchors differ, size is added to the stretched span: half of 1280 with a size of -20 is 620
// wide.
ui::RectTransform* make(eng::World& w, eng::Object& parent, const char* name, Vec2 amin, Vec2 amax, Vec2 pivot,
                        Vec2 pos, Vec2 size) {
  eng::Object& o = w.create(name, &parent);
  auto* rt = o.add_component<ui::RectTransform>();
  rt->set_anchors(amin, amax).set_pivot(pivot).set_position(pos).set_size(size);
  return rt;
}

// A failure inside this helper is reported at the helper's own lines, so the text in what has to
// tell which rectangle was wrong.
void expect_rect(const ui::Rect& got, const ui::Rect& want, const std::string& what) {
  EXPECT_NEAR(got.min.x, want.min.x, 0.01f) << what;
  EXPECT_NEAR(got.min.y, want.min.y, 0.01f) << what;
  EXPECT_NEAR(got.max.x, want.max.x, 0.01f) << what;
  EXPECT_NEAR(got.max.y, want.max.y, 0.01f) << what;
}

// On a canvas 1280 wide a rectangle from a to b lands at 1280 - b to 1280 - a: corner goes from
// 20..120 to 1160..1260. A child is mirrored within its mirrored parent: in_row sits 10 from the
// left of row at 40, and afterwards 10 from the right edge at 1240, so it ends at 1230.
TEST_F(UiFixture, RightToLeftPlacesEveryRectAsInAMirrorAndLeftToRightIsUnchanged) {
  eng::Object& c = canvas();
  auto* corner = make(w, c, "corner", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 50});
  auto* row = make(w, c, "row", {0, 0}, {0.5f, 0.2f}, {0.5f, 0.5f}, {30, 0}, {-20, 0});
  auto* in_row = make(w, row->object(), "in_row", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {60, 40});
  auto* centred = make(w, c, "centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 40});

  struct Want {
    ui::RectTransform* rt;
    ui::Rect ltr, rtl;
  };
  const Want wants[] = {
      {corner, {{20, 650}, {120, 700}}, {{1160, 650}, {1260, 700}}},
      {row, {{40, 0}, {660, 144}}, {{620, 0}, {1240, 144}}},
      {in_row, {{50, 52}, {110, 92}}, {{1170, 52}, {1230, 92}}},
      {centred, {{540, 440}, {740, 480}}, {{540, 440}, {740, 480}}},  // symmetric: stays
  };
  // The third pass returns to left to right and shows that a switch leaves nothing behind.
  for (Dir d : {Dir::LeftToRight, Dir::RightToLeft, Dir::LeftToRight}) {
    ui_sys.set_layout_direction(d);
    ui_sys.layout_now();
    for (const Want& k : wants) {
      const bool rtl = d == Dir::RightToLeft;
      expect_rect(k.rt->screen_rect(), rtl ? k.rtl : k.ltr, k.rt->object().name() + (rtl ? " rtl" : " ltr"));
      EXPECT_EQ(k.rt->mirrored(), rtl) << k.rt->object().name();
    }
  }
  // The scene's values are never rewritten.
  EXPECT_EQ(corner->anchored_position, Vec2(20, -20));
  // Mirroring belongs to the layout result; if it changed the anchors themselves, a second switch
  // would start from altered values.
  EXPECT_EQ(corner->anchor_min, Vec2(0, 1));
}

TEST_F(UiFixture, KeptElementsAndCanvasesStayWhereTheSceneLaysThemOut) {
  eng::Object& mirrored_canvas = canvas("menus");
  eng::Object& kept_canvas = canvas("controls");
  // Turned off for the whole canvas, so the fire button keeps its place at the lower right.
  kept_canvas.get_component<ui::Canvas>()->mirror_right_to_left = false;
  auto* on_kept_canvas = make(w, kept_canvas, "fire", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 100});
  auto* kept = make(w, mirrored_canvas, "kept", {0, 0}, {0, 0}, {0, 0}, {20, 20}, {300, 100});
  kept->keep_direction = true;
  // A child of a kept element is kept with it. Mirrored inside its 300 wide parent it would lie at
  // 260..310 instead of 30..80.
  auto* under_kept = make(w, kept->object(), "under_kept", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
  auto* free = make(w, mirrored_canvas, "free", {0, 0}, {0, 0}, {0, 0}, {20, 200}, {100, 100});

  ui_sys.set_layout_direction(Dir::RightToLeft);
  ui_sys.layout_now();
  expect_rect(on_kept_canvas->screen_rect(), {{1160, 20}, {1260, 120}}, "canvas kept");
  expect_rect(kept->screen_rect(), {{20, 20}, {320, 120}}, "element kept");
  expect_rect(under_kept->screen_rect(), {{30, 30}, {80, 80}}, "below a kept element");
  expect_rect(free->screen_rect(), {{1160, 200}, {1260, 300}}, "mirrored");
}

TEST_F(UiFixture, TouchesLandOnTheMirroredPlaceAndMovingByPixelsFollowsTheFinger) {
  eng::Object& c = canvas();
  box(c, "left_button", {100, 100}, {100, 100});
  ui_sys.set_layout_direction(Dir::RightToLeft);
  using P = eng::TouchPhase;
  // The button's centre moves from x 100 to 1280 - 100 = 1180. Finger 0 presses the old place and
  // must cause no event; finger 1 presses the new one, so each expected event ends in 1.
  script.touch(0, P::Began, {100, 100}).wait(1).touch(0, P::Ended, {100, 100}).wait(1);
  script.touch(1, P::Began, {1180, 100}).wait(1).touch(1, P::Ended, {1180, 100});
  frames(5);
  EXPECT_EQ(join(events), "left_button:enter:1 left_button:down:1 left_button:up:1 left_button:click:1 left_button:exit:1");

  auto* rt = c.children()[0]->get_component<ui::RectTransform>();
  // Takes a real screen pixel, whatever the direction. If the mirror were left out of the
  // conversion, the element would turn up at 1280 - 1000 = 280.
  rt->set_screen_position({1000, 300});
  ui_sys.layout_now();
  EXPECT_NEAR(rt->screen_position().x, 1000, 0.01f);
  EXPECT_NEAR(rt->screen_position().y, 300, 0.01f);
}

// Where the drawn glyphs and fills start and end, in pixels.
ui::Rect drawn_extent(const eng::render::DrawList2D& list, size_t from) {
  // Starts inside out, so that the first corner replaces both ends. With no quads from the given
  // index on, it comes back inside out.
  ui::Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (size_t i = from; i < list.quads.size(); ++i) {
    for (const Vec2& p : {list.quads[i].min, list.quads[i].max}) {
      r.min = glm::min(r.min, p);
      r.max = glm::max(r.max, p);
    }
  }
  return r;
}

TEST_F(UiFixture, LeftAlignedTextsAndHorizontalFillsTakeTheOtherSide) {
  eng::Object& c = canvas();
  eng::Object& label = element(c, "label", {640, 360}, {600, 60});
  auto* t = label.add_component<ui::Text>();
  t->text = "Settings";
  t->alignment = ui::TextAnchor::MiddleLeft;
  eng::Object& bar = element(c, "bar", {640, 100}, {400, 20});
  auto* fill = bar.add_component<ui::Image>();
  fill->fill_method = eng::render::Fill::Horizontal;
  fill->fill_amount = 0.25f;

  auto draw = [&](Dir d) {
    ui_sys.set_layout_direction(d);
    eng::render::DrawList2D list;
    ui_sys.build_draw_list(list);
    // The text's glyphs come first (scene order), the bar's quad last.
    eng::render::DrawList2D glyphs;
    // drawn_extent takes a start but no end, so the glyphs get a list of their own, while the bar
    // is measured from the last index of the full list.
    glyphs.quads.assign(list.quads.begin(), list.quads.end() - 1);
    return std::pair{drawn_extent(glyphs, 0), drawn_extent(list, list.quads.size() - 1)};
  };
  auto [ltr_text, ltr_fill] = draw(Dir::LeftToRight);
  auto [rtl_text, rtl_fill] = draw(Dir::RightToLeft);
  // The box is 600 wide around 640, so it spans 340..940. The tolerance leaves room for a gap
  // between the box edge and the outermost glyph.
  EXPECT_NEAR(ltr_text.min.x, 340, 4);   // starts at the box's left edge
  EXPECT_NEAR(rtl_text.max.x, 940, 4);   // ends at its right edge
  EXPECT_NEAR(rtl_text.max.x - rtl_text.min.x, ltr_text.max.x - ltr_text.min.x, 0.5f);  // glyphs unchanged
  // The bar spans 440..840 and a quarter of it is 100 pixels, cut from the left here and from the
  // right, 740..840, when mirrored.
  expect_rect(ltr_fill, {{440, 90}, {540, 110}}, "fill ltr");
  expect_rect(rtl_fill, {{740, 90}, {840, 110}}, "fill rtl");
  EXPECT_EQ(ui::mirrored_anchor(ui::TextAnchor::UpperLeft), ui::TextAnchor::UpperRight);
  EXPECT_EQ(ui::mirrored_anchor(ui::TextAnchor::LowerRight), ui::TextAnchor::LowerLeft);
  EXPECT_EQ(ui::mirrored_anchor(ui::TextAnchor::MiddleCenter), ui::TextAnchor::MiddleCenter);
}

// Arrow captions point the way the screen reads; words and numbers are drawn as written.
TEST_F(UiFixture, MirroredArrowCaptionsPointTheOtherWay) {
  eng::Object& c = canvas();
  auto* t = element(c, "arrow", {100, 100}, {80, 80}).add_component<ui::Text>();
  t->alignment = ui::TextAnchor::MiddleCenter;
  // Draws a one-letter caption and returns where its glyph lies in the texture. Equal corners mean
  // the same glyph was drawn, whatever the caption's text says.
  auto glyph_uv = [&](const char* text, Dir d) {
    t->text = text;
    ui_sys.set_layout_direction(d);
    eng::render::DrawList2D list;
    ui_sys.build_draw_list(list);
    EXPECT_EQ(list.quads.size(), 1u) << text;
    // The size check above does not stop the test, so an empty list needs a value to return
    // instead of reading quads[0].
    return list.quads.empty() ? Vec2(-1.f) : list.quads[0].uv_min;
  };
  const Vec2 right_arrow = glyph_uv(">", Dir::LeftToRight);
  // Read from the right, a caption of < has to be drawn with the glyph that > has from the left.
  EXPECT_EQ(glyph_uv("<", Dir::RightToLeft), right_arrow);
  EXPECT_NE(glyph_uv(">", Dir::RightToLeft), right_arrow);
  // The two calls may run in either order; each sets its own text and direction, so the result
  // does not depend on it.
  EXPECT_EQ(glyph_uv("7", Dir::RightToLeft), glyph_uv("7", Dir::LeftToRight));
}

TEST_F(UiFixture, AMirroredSliderFillsFromTheRightAndFollowsTheFinger) {
  eng::Object& c = canvas();
  eng::Object& o = element(c, "slider", {640, 100}, {200, 20});  // track x 540..740
  o.add_component<ui::Image>();
  auto* slider = o.add_component<ui::Slider>();
  eng::Object& fill = w.create("fill", &o);
  // Given no width here: the slider spreads the fill along the track according to its value.
  fill.add_component<ui::RectTransform>()->set_anchors({0, 0}, {0, 1}).set_size({0, 0});
  eng::Object& handle = w.create("handle", &o);
  handle.add_component<ui::RectTransform>()->set_anchors({0, 0}, {0, 1}).set_size({20, 10});
  handle.add_component<ui::Image>();
  slider->fill_rect = fill.get_component<ui::RectTransform>();
  slider->handle_rect = handle.get_component<ui::RectTransform>();
  ui_sys.set_layout_direction(Dir::RightToLeft);

  using P = eng::TouchPhase;
  // Mirrored, the value is the distance from the right edge over the track's length: (740 - 590) /
  // 200 = 0.75 at the press and (740 - 690) / 200 = 0.25 after the move.
  script.touch(0, P::Began, {590, 100}).wait(1).touch(0, P::Moved, {690, 100}).wait(1).touch(0, P::Ended, {690, 100});
  frames(4);
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);  // a quarter of the way from the right edge
  ui_sys.layout_now();
  // The fill runs from the finger to the right edge, 50 of 200 pixels.
  expect_rect(slider->fill_rect->screen_rect(), {{690, 90}, {740, 110}}, "fill");
  EXPECT_NEAR(slider->handle_rect->screen_position().x, 690, 0.01f);  // under the finger
}

TEST_F(UiFixture, AMirroredListMovesItsContentWithTheFinger) {
  eng::Object& c = canvas();
  eng::Object& view = element(c, "view", {640, 360}, {400, 200});
  view.add_component<ui::Image>();
  auto* list = view.add_component<ui::ScrollList>();
  list->horizontal = true;
  list->vertical = false;
  // Without inertia the content rests where the finger leaves it, so the distance at the end can
  // be checked exactly.
  list->inertia = false;
  // 1200 wide in a view of 400, so there is room to scroll. As laid out it would span 440..1640;
  // mirrored it spans -360..840, with the hidden part on the left.
  auto* content = make(w, view, "content", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1200, 0});
  list->content = eng::Ref<ui::RectTransform>(content);
  ui_sys.set_layout_direction(Dir::RightToLeft);
  ui_sys.layout_now();
  const float start_right = content->screen_rect().max.x;
  EXPECT_NEAR(start_right, 840, 0.01f);  // mirrored: the content starts at the right edge

  using P = eng::TouchPhase;
  // Two moves of 50 pixels, from 700 to 800. Dragging right brings in the part hidden on the left.
  script.touch(0, P::Began, {700, 360}).wait(1).touch(0, P::Moved, {750, 360}).wait(1).touch(0, P::Moved, {800, 360});
  script.wait(1).touch(0, P::Ended, {800, 360});
  frames(5);
  ui_sys.layout_now();
  // The full 100 pixels must arrive, with the sign of the finger's movement; a sign turned by the
  // mirror would move the edge to 740 instead of 940.
  EXPECT_NEAR(content->screen_rect().max.x, start_right + 100, 0.5f);  // dragged 100 px right
}

}  // namespace
}  // namespace uitest
