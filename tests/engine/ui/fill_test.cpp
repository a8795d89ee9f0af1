// Images as the renderer gets them: fills cut into the quad (horizontal, vertical) or handed over
// as fill fields (radial), rotation about the pivot, tint, and sprite textures.
#include <stb_image_write.h>

#include "ui_fixture.h"

namespace uitest {
namespace {

using eng::render::Fill;

class Fills : public UiFixture {
 protected:
  Fills() {
    input.set_screen_size(2560, 1440);  // canvas scale 2: everything below doubles in pixels
    eng::Object& c = canvas();
    eng::Object& o = element(c, "bar", {640, 360}, {200, 100});  // pixels 1080..1480 x 620..820
    img = o.add_component<ui::Image>();
  }
  std::vector<eng::render::Quad2D> quads() {
    eng::render::DrawList2D out;
    ui_sys.build_draw_list(out);
    return out.quads;
  }
  ui::Image* img;
};

TEST_F(Fills, FillGeometryInTheEmittedQuads) {
  struct Case {
    const char* name;
    Fill method;
    float amount;
    int origin;
    bool clockwise;
    int count;
    ui::Rect rect;
    ui::Rect uv;
    Fill quad_fill;
  };
  const ui::Rect full{{1080, 620}, {1480, 820}};
  const ui::Rect all_uv{{0, 0}, {1, 1}};
  const Case cases[] = {
      {"none", Fill::None, 0.3f, 0, true, 1, full, all_uv, Fill::None},
      {"horizontal from the left", Fill::Horizontal, 0.25f, 0, true, 1, {{1080, 620}, {1180, 820}}, {{0, 0}, {0.25f, 1}}, Fill::None},
      {"horizontal from the right", Fill::Horizontal, 0.25f, 1, true, 1, {{1380, 620}, {1480, 820}}, {{0.75f, 0}, {1, 1}}, Fill::None},
      {"vertical from the bottom", Fill::Vertical, 0.5f, 0, true, 1, {{1080, 620}, {1480, 720}}, {{0, 0}, {1, 0.5f}}, Fill::None},
      {"vertical from the top", Fill::Vertical, 0.5f, 1, true, 1, {{1080, 720}, {1480, 820}}, {{0, 0.5f}, {1, 1}}, Fill::None},
      {"horizontal over full", Fill::Horizontal, 1.7f, 0, true, 1, full, all_uv, Fill::None},
      {"radial part", Fill::Radial360, 0.3f, 2, false, 1, full, all_uv, Fill::Radial360},
      {"radial whole", Fill::Radial360, 1.f, 0, true, 1, full, all_uv, Fill::None},
      {"nothing left", Fill::Horizontal, 0.f, 0, true, 0, full, all_uv, Fill::None},
      {"radial nothing", Fill::Radial360, -1.f, 0, true, 0, full, all_uv, Fill::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    img->fill_method = c.method;
    img->fill_amount = c.amount;
    img->fill_origin = c.origin;
    img->fill_clockwise = c.clockwise;
    auto q = quads();
    ASSERT_EQ(q.size(), size_t(c.count));
    if (!c.count) continue;
    EXPECT_EQ(q[0].min, c.rect.min);
    EXPECT_EQ(q[0].max, c.rect.max);
    EXPECT_EQ(q[0].uv_min, c.uv.min);
    EXPECT_EQ(q[0].uv_max, c.uv.max);
    EXPECT_EQ(q[0].fill, c.quad_fill);
    EXPECT_FLOAT_EQ(q[0].rotation_deg, 0.f);
    if (c.quad_fill == Fill::Radial360) {
      EXPECT_FLOAT_EQ(q[0].fill_amount, c.amount);
      EXPECT_EQ(q[0].fill_origin, c.origin);
      EXPECT_EQ(q[0].fill_clockwise, c.clockwise);
    }
  }
}

// The scope control's drawing: an arc filled to f and a knob turned by -360 f degrees.
TEST_F(Fills, RadialBarAndTurnedKnob) {
  img->fill_method = Fill::Radial360;
  eng::Object& knob = element(img->object(), "knob", {100, 50}, {20, 80});  // the bar's centre
  knob.get_component<ui::RectTransform>()->set_pivot({0.5f, 0.f});
  knob.add_component<ui::Image>()->color = eng::Color(1, 0, 0, 0.5f);
  float v = 50.f;
  float f = v / 100.f * 155.f / 360.f;
  img->fill_amount = f;
  knob.set_local_euler_angles({0, 0, -360.f * f});
  auto q = quads();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_FLOAT_EQ(q[0].fill_amount, f);
  EXPECT_NEAR(q[1].rotation_deg, -77.5f, 1e-3f);
  EXPECT_NEAR(q[1].pivot.x, 1280, 1e-3f);  // turned about its own pivot, at the bar's centre
  EXPECT_NEAR(q[1].pivot.y, 720, 1e-3f);
  // Before turning the knob rises from its pivot: 40 px wide, 160 px tall in pixels.
  EXPECT_NEAR(q[1].min.x, 1260, 1e-3f);
  EXPECT_NEAR(q[1].max.x, 1300, 1e-3f);
  EXPECT_NEAR(q[1].min.y, 720, 1e-3f);
  EXPECT_NEAR(q[1].max.y, 880, 1e-3f);
  EXPECT_EQ(q[1].color, eng::Color(1, 0, 0, 0.5f));
  // A pressed button's tint multiplies into the colour; a transparent image draws nothing.
  knob.get_component<ui::Image>()->tint = eng::Color(0.5f, 1, 1, 1);
  EXPECT_EQ(quads()[1].color, eng::Color(0.5f, 0, 0, 0.5f));
  img->color.a = 0;
  EXPECT_EQ(quads().size(), 1u);
}

std::string png_bytes(int w, int h, const std::vector<uint8_t>& rgba) {
  std::string out;
  stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                         &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

TEST_F(Fills, SpritesBecomeTexturesOnceAndGoWithTheirSprite) {
  RecordingRenderer r;
  ui_sys.set_renderer(&r);
  img->sprite = ui::Sprite::from_png(png_bytes(1, 2, {255, 0, 0, 255, 0, 0, 255, 255}), "two_pixels");
  r.frame();
  r.frame();
  auto q = r.frame().quads;
  ASSERT_EQ(q.size(), 1u);
  ASSERT_NE(q[0].texture, 0u);
  EXPECT_EQ(r.creates, 1);
  const eng::render::Image& tex = r.textures.at(q[0].texture);
  // The file's top row (red) is the last row the renderer gets.
  EXPECT_EQ(tex.rgba[0 + 2], 255);  // bottom pixel blue
  EXPECT_EQ(tex.rgba[4 + 0], 255);  // top pixel red
  img->sprite.reset();
  auto again = r.frame().quads;
  EXPECT_EQ(again[0].texture, 0u);
  EXPECT_EQ(r.destroys, 1);
  ui_sys.set_renderer(nullptr);
}

}  // namespace
}  // namespace uitest
