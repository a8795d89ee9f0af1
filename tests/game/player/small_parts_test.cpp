// The small pieces around the look and the scope: the spinning barrel, the pitch-only look, the
// look-at helper and the legacy zoom-step buttons.
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/player/ZoomInOut.h"
#include "game/player/camerarotate.h"
#include "game/player/rotate.h"
#include "player_fixture.h"

namespace player_test {
namespace {

struct SpinCase {
  const char* axis;
  eng::Vec3 turned;  // local angles after one second at 90 degrees a second
};

// A leading minus reverses the turn.
const SpinCase kSpins[] = {
    {"x", {90, 0, 0}}, {"y", {0, 90, 0}}, {"z", {0, 0, 90}}, {"-x", {-90, 0, 0}}, {"-z", {0, 0, -90}},
};

TEST_F(PlayerFixture, ASpinningPartTurnsAboutItsAxisOnUnscaledTime) {
  for (const SpinCase& c : kSpins) {
    SCOPED_TRACE(c.axis);
    next_case();
    // Set after next_case, which puts the scale back to 1. At half speed a part running on scaled
    // time would turn only 45 degrees and fail the check.
    eng::Time::set_time_scale(0.5f);
    eng::Object& o = w.create("barrel");
    auto* r = o.add_component<game::rotate>();
    r->rotate_along = c.axis;
    r->speed = 90;
    // 50 frames of 0.02 s make one second, so a speed of 90 gives 90 degrees.
    step(50);
    // Compares whole rotations, not three angles, since the same rotation can be written with
    // different Euler angles, notably at 90 degrees about x.
    EXPECT_LT(eng::angle_between(o.local_rotation(), eng::euler(c.turned)), 0.01f);
  }
}

TEST_F(PlayerFixture, ASpinningPartWithAnUnknownAxisSaysSoAndStaysPut) {
  eng::Object& o = w.create("barrel");
  o.add_component<game::rotate>()->rotate_along = "w";
  // The capture has to exist before the step, because the complaint is logged while that frame
  // runs.
  eng::log::Capture log;
  step();
  EXPECT_TRUE(log.contains("please! check your cordinate for rotating for barrel"));
  EXPECT_EQ(o.local_rotation(), eng::kIdentity);
}

TEST_F(PlayerFixture, ThePitchOnlyLookFollowsTheVerticalAxisWithinItsLimits) {
  eng::Object& o = w.create("head");
  auto* look = o.add_component<game::camerarotate>();
  eng::Input& input = eng::Input::of(w);
  input.push(eng::PointerInput{eng::PointerInput::Kind::Hover, 0, {100.f, 100.f}});
  step();
  // The first Hover only gives the pointer a known position. Whatever that jump added to the pitch
  // is cleared here, so the next 50 pixels are measured alone: 0.3 degrees.
  look->rotationY = 0;
  input.push(eng::PointerInput{eng::PointerInput::Kind::Hover, 0, {100.f, 150.f}});
  step();
  // 50 pixels x 0.1 axis scale x normal 6 x smooth 0.5 x 0.02 s x speed 1
  EXPECT_NEAR(look->rotationY, 50 * 0.1f * 6 * 0.5f * kDt, 1e-4f);
  float normal = look->rotationY;
  // Holding Z swaps the factor 6 for 2, so the same 50 pixels now add 0.1 degrees instead of 0.3.
  input.push(eng::KeyInput{eng::Key::Z, true});
  eng::log::Capture log;
  input.push(eng::PointerInput{eng::PointerInput::Kind::Hover, 0, {100.f, 200.f}});
  step();
  EXPECT_TRUE(log.contains("zooming"));
  EXPECT_NEAR(look->rotationY - normal, 50 * 0.1f * 2 * 0.5f * kDt, 1e-4f);
  // Starts just under the upper limit. Z is still held, so 200 pixels would add 0.4 degrees, and
  // the result must stop at 70.
  look->rotationY = 69.99f;
  input.push(eng::PointerInput{eng::PointerInput::Kind::Hover, 0, {100.f, 400.f}});
  step();
  EXPECT_FLOAT_EQ(look->rotationY, 70.f);
  // The object's x angle is the negative of rotationY, so looking up is a negative turn.
  EXPECT_NEAR(eng::delta_angle(0.f, o.local_euler_angles().x), -70.f, 1e-3f);
}

TEST_F(PlayerFixture, TheLookAtHelperFacesTheLookObjectOnce) {
  eng::Object& mark = w.create("mark");
  mark.set_tag("look");
  mark.set_position({10.f, 0.f, 0.f});
  eng::Object& o = w.create("watcher");
  o.add_component<game::lookat>();
  step();
  EXPECT_NEAR(eng::distance(o.forward(), {1.f, 0.f, 0.f}), 0.f, 1e-4f);
  // The mark moves after the first frame has turned the watcher. The direction stays at +X, which
  // shows that the helper does not track it.
  mark.set_position({0.f, 0.f, -10.f});
  step();
  EXPECT_NEAR(eng::distance(o.forward(), {1.f, 0.f, 0.f}), 0.f, 1e-4f);
}

TEST_F(PlayerFixture, ZoomStepButtonsMoveTheZoomIndexBetweenZeroAndThree) {
  eng::Object& canvas = w.create("canvas");
  canvas.add_component<eng::ui::Canvas>();
  auto make = [&](const char* name, game::ZoomInOut::ButtonType type, float x) {
    eng::Object& b = w.create(name, &canvas);
    b.add_component<eng::ui::RectTransform>()->set_anchors({0, 0}, {0, 0}).set_position({x, 100}).set_size({80, 80});
    auto* img = b.add_component<eng::ui::Image>();
    auto* z = b.add_component<game::ZoomInOut>();
    z->guiBtn = img;
    z->btnType = type;
    return z;
  };
  make("zoom_in", game::ZoomInOut::zoomIn, 100);
  make("zoom_out", game::ZoomInOut::zoomOut, 300);
  // The button rectangles must be worked out before the first tap, or there is nothing to test the
  // pointer against.
  eng::ui::UiSystem::of(w).layout_now();
  eng::Input& input = eng::Input::of(w);
  // Buttons are placed in canvas units, but pointer events are in screen pixels, so each tap is
  // multiplied by the canvas scale for this screen size.
  float scale = canvas.get_component<eng::ui::Canvas>()->scale_for({1280.f, 720.f});
  auto tap = [&](float x) {
    input.push(eng::PointerInput{eng::PointerInput::Kind::Down, 0, {x * scale, 100.f * scale}});
    step();
    input.push(eng::PointerInput{eng::PointerInput::Kind::Up, 0, {x * scale, 100.f * scale}});
    step();
  };
  eng::log::Capture log;
  // More taps than there are steps, so the index has to stop at 3; the five taps on the other
  // button do the same for 0.
  for (int i = 0; i < 5; ++i) tap(100);
  EXPECT_EQ(game::Gun::IndexZoom, 3);
  tap(300);
  EXPECT_EQ(game::Gun::IndexZoom, 2);
  for (int i = 0; i < 5; ++i) tap(300);
  EXPECT_EQ(game::Gun::IndexZoom, 0);
  tap(700);  // outside both
  EXPECT_EQ(game::Gun::IndexZoom, 0);
  // Counts 5 + 1 + 5 taps on the buttons. Taps at a limit are logged too, while the one outside
  // both adds nothing.
  EXPECT_EQ(log.count("here"), 11);
}

}  // namespace
}  // namespace player_test
