// Touch look and the sensitivity slider.
#include "engine/ui/slider.h"
#include "game/enemies/array_start_pos.h"
#include "game/player/MouseLook.h"
#include "game/player/sensitivity_value.h"
#include "game/ui/InGameGUI.h"
#include "player_fixture.h"
#include "game/names.h"

namespace player_test {
namespace {

// Puts a MouseLook on a tagged player and drives it with pushed pointer events. The pointers are
// filled by build, so a test calls it before touching them and calls it again after next_case,
// which destroys the objects they point to.
class Look : public PlayerFixture {
 protected:
  game::MouseLook* look = nullptr;
  eng::Input* input = nullptr;

  void build(float fov) {
    make_camera(fov);
    eng::Object& player = w.create("player");
    player.set_tag("Player");
    look = player.add_component<game::MouseLook>();
    input = &eng::Input::of(w);
    step(2);  // first frame and the start pose
  }
  // One drag of `dx`, `dy` pixels in one frame.
  void drag(float dx, float dy, int finger = 0) {
    // Down, Move and Up each get a frame of their own, so the look sees a press before the
    // movement. Every drag starts again from (600, 300), so repeated drags add up turns instead of
    // undoing one another.
    input->push(eng::PointerInput{eng::PointerInput::Kind::Down, finger, {600.f, 300.f}});
    step();
    input->push(eng::PointerInput{eng::PointerInput::Kind::Move, finger, {600.f + dx, 300.f + dy}});
    step();
    input->push(eng::PointerInput{eng::PointerInput::Kind::Up, finger, {600.f + dx, 300.f + dy}});
    step();
  }
};

struct TurnCase {
  float fov;
  float sensitivity;
  float yaw;  // degrees for a 100-pixel drag
};

// The expected turn is pixels x view angle / 600 x sensitivity. At 40 degrees and sensitivity 1,
// 100 pixels give 100 x 40 / 600 = 6.67 degrees; at 5 degrees they give only 0.83, so aim is finer
// when zoomed in.
const TurnCase kTurns[] = {
    {5, 1, 100 * 5 / 600.f},  {40, 1, 100 * 40 / 600.f}, {5, 2, 2 * 100 * 5 / 600.f},
    {40, 0.1f, 0.1f * 100 * 40 / 600.f},
};

TEST_F(Look, TurnPerPixelIsTheViewAngleOverSixHundredTimesSensitivity) {
  for (const TurnCase& c : kTurns) {
    SCOPED_TRACE(testing::Message() << "fov " << c.fov << ", sensitivity " << c.sensitivity);
    next_case();
    // Must come after next_case, whose SetUp puts the sensitivity back to 1.
    game::MouseLook::sensitivity = c.sensitivity;
    build(c.fov);
    float yaw = look->rotationXtemp, pitch = look->rotationYtemp;
    drag(100, 0);
    EXPECT_NEAR(look->rotationXtemp - yaw, c.yaw, 0.01f);
    EXPECT_NEAR(look->rotationYtemp, pitch, 0.01f);
    drag(0, -100);
    // Vertical drags use the same scale as horizontal ones, so the yaw figure serves for pitch
    // too, with its sign turned by the negative drag.
    EXPECT_NEAR(look->rotationYtemp - pitch, -c.yaw, 0.01f);
  }
}

TEST_F(Look, TheViewFollowsTheTargetByAThirdOfTheWayPerFrame) {
  build(40);
  float target_before = look->rotationXtemp;
  input->push(eng::PointerInput{eng::PointerInput::Kind::Down, 0, {600.f, 300.f}});
  step();
  // rotationXtemp is the target and rotationX the angle shown. The shown angle is read before the
  // Move, because the next frame covers a third of the gap starting from it.
  float shown = look->rotationX;
  input->push(eng::PointerInput{eng::PointerInput::Kind::Move, 0, {660.f, 300.f}});
  step();
  float target = look->rotationXtemp;
  EXPECT_GT(target, target_before);
  EXPECT_NEAR(look->rotationX, shown + (target - shown) / 3.f, 0.01f);
}

TEST_F(Look, NoDragTurnsTheViewUnlessPlaying) {
  for (int mode : {game::InGameGUI::kModeBeforeStart, game::InGameGUI::kModePaused, game::InGameGUI::kModeEnded}) {
    SCOPED_TRACE(mode);
    next_case();
    build(40);
    // Set only after build, since next_case puts the mode back to playing. The settling frames
    // therefore run as in a normal level.
    game::InGameGUI::Mode = mode;
    float yaw = look->rotationXtemp;
    drag(200, 50);
    EXPECT_FLOAT_EQ(look->rotationXtemp, yaw);
    game::InGameGUI::Mode = game::InGameGUI::kModePlaying;
    drag(200, 0);
    // At this view angle 200 pixels are worth about 13.3 degrees, so a 5-degree margin tells a
    // real turn from leftover drift.
    EXPECT_GT(look->rotationXtemp, yaw + 5.f);
  }
}

TEST_F(Look, TheLevelLayoutSetsTheStartYawAndTheLimits) {
  eng::Object& env = w.create("layout");
  env.set_tag("env");
  auto* layout = env.add_component<game::array_start_pos>();
  // The order is upper limit, lower limit, start yaw: the drags below stop at 50 and 10, and the
  // first frames settle at 30.
  layout->rot_x_limits = {50.f, 10.f, 30.f};
  layout->rot_y_limits = {20.f, -15.f, 0.f};
  game::MouseLook::sensitivity = 2;
  build(40);
  EXPECT_NEAR(look->rotationXtemp, 30.f, 0.01f);  // plus the drift of the settling step
  EXPECT_NEAR(eng::delta_angle(0.f, look->object().euler_angles().y), 30.f, 1e-3f);
  // At sensitivity 2 a 300-pixel drag is worth 300 x 40 / 600 x 2 = 40 degrees, so the first
  // already overshoots both upper limits and the rest show that the clamp holds.
  for (int i = 0; i < 5; ++i) drag(300, 300);
  EXPECT_FLOAT_EQ(look->rotationXtemp, 50.f);
  EXPECT_FLOAT_EQ(look->rotationYtemp, 20.f);
  for (int i = 0; i < 10; ++i) drag(-300, -300);
  EXPECT_FLOAT_EQ(look->rotationXtemp, 10.f);
  EXPECT_FLOAT_EQ(look->rotationYtemp, -15.f);
}

// ---- the sensitivity slider ----

class Sensitivity : public PlayerFixture {
 protected:
  eng::ui::Slider* slider = nullptr;
  void build() {
    eng::Object& o = w.create("sensitivity");
    // Kept inactive until sen_slider is set, so the component does not become active without its
    // slider.
    o.set_active(false);
    slider = o.add_component<eng::ui::Slider>();
    o.add_component<game::sensitivity_value>()->sen_slider = slider;
    o.set_active(true);
    step();
  }
};

TEST_F(Sensitivity, AFreshStoreGetsOneAndTheSliderShowsItsMiddle) {
  build();
  EXPECT_FLOAT_EQ(eng::prefs().get_float(game::keys::sen_value), 1.f);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_FLOAT_EQ(game::MouseLook::sensitivity, 1.f);
}

struct SliderCase {
  float moved_to;
  float stored;
};

const SliderCase kSliderCases[] = {{0.02f, 0.1f}, {1.f, 2.f}, {0.3f, 0.6f}, {0.f, 0.1f}};

TEST_F(Sensitivity, TheStoredValueIsTwiceTheSliderBetweenItsFloorAndCeiling) {
  for (const SliderCase& c : kSliderCases) {
    SCOPED_TRACE(c.moved_to);
    next_case();
    // Goes between next_case, which opens a new store, and build, whose first frame loads the
    // value.
    eng::prefs().set_float(game::keys::sen_value, 1.f);
    build();
    slider->set_value(c.moved_to);
    EXPECT_FLOAT_EQ(eng::prefs().get_float(game::keys::sen_value), c.stored);
    // The slider follows the clamped value: dragged to 0.02, it is put back at 0.05.
    EXPECT_FLOAT_EQ(slider->value(), c.stored / 2.f);
    EXPECT_FLOAT_EQ(game::MouseLook::sensitivity, c.stored);
  }
}

TEST_F(Sensitivity, TheSliderShowsHalfTheStoredValue) {
  eng::prefs().set_float(game::keys::sen_value, 1.6f);
  build();
  EXPECT_FLOAT_EQ(slider->value(), 0.8f);
  EXPECT_FLOAT_EQ(game::MouseLook::sensitivity, 1.6f);
}

}  // namespace
}  // namespace player_test
