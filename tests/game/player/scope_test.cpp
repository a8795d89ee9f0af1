// The scope: raising it, the view angle the slider gives, the round slider and the round marks.
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/player/FPSInputController.h"
#include "game/player/GunHanddle.h"
#include "game/player/clip_size_manager.h"
#include "game/player/radial_slider_zoom.h"
#include "game/session/game_data.h"
#include "player_fixture.h"
#include "game/names.h"

namespace player_test {
namespace {

class Scope : public PlayerFixture {
 protected:
  game::Gun* gun = nullptr;
  eng::Object* player = nullptr;
  game::GunHanddle* holder = nullptr;

  // A player holding one rifle (index 1), with the scope's stability level given.
  void build(int stability) {
    // Written before the gun exists, so its first frame already sees this level. SetUp does not
    // assign it, so each build sets it anew.
    eng::Instance<game::game_data>()->zoom = stability;
    make_camera(40.f);
    player = &w.create("player");
    player->set_tag("Player");
    player->add_component<message_probe>();
    holder = player->add_component<game::GunHanddle>();
    player->add_component<game::FPSInputController>();
    holder->FPScamera = camera_;
    gun = &make_gun({.semi_auto = true}, player);
    // Index 0 is the launcher's place in the player's rig; it stays null here, and the rifle takes
    // the starter weapon's index 1.
    holder->Guns = {nullptr, gun};
    step();
  }

  // "zoom_pressed" is a toggle, so call this only with the scope down. Zooming flips at once,
  // while zoom_temp_bool turns true only when the raise has played; the wait is for the latter.
  void raise_scope() {
    player->send_message("zoom_pressed");
    ASSERT_TRUE(step_until([&] { return gun->zoom_temp_bool; }, 100));
  }
  float view_angle() const { return camera_->field_of_view; }
};

struct AngleCase {
  int stability;
  float slider;
  float angle;
};

// The range is 5 x stability + 20, and the angle is 40 less that range times slider / 100.
// Stability 3 gives 35, so 100 leads to 5 degrees. Stability 1 gives 25, so 50 leads to 27.5. A
// slider of -20 is not clamped and widens the view to 40 + 7 = 47.
const AngleCase kAngles[] = {
    {3, 100, 5}, {3, 0, 40}, {1, 50, 27.5f}, {5, 20, 31}, {3, -20, 47},
};

TEST_F(Scope, ViewAngleIsFortyLessTheSliderShareOfTheStabilityRange) {
  for (const AngleCase& c : kAngles) {
    SCOPED_TRACE(testing::Message() << "stability " << c.stability << ", slider " << c.slider);
    next_case();
    build(c.stability);
    // The slider's angle reaches the camera only once the scope is fully up, so the raise comes
    // first.
    raise_scope();
    gun->fov_radial_slider_value(c.slider);
    step();
    EXPECT_NEAR(view_angle(), c.angle, 1e-4f);
    EXPECT_NEAR(gun->zoom_threshold, 5.f * c.stability + 20.f, 1e-6f);
  }
}

TEST_F(Scope, TheScopeViewWaitsForTheRaiseAndEasesBackWhenLowered) {
  build(3);
  // The slider value is given while the scope is still down. It is kept, and takes effect in the
  // frame after the raise ends.
  gun->fov_radial_slider_value(100);
  player->send_message("zoom_pressed");
  EXPECT_TRUE(game::Gun::Zooming);
  step();
  EXPECT_FALSE(gun->zoom_temp_bool);
  EXPECT_FLOAT_EQ(view_angle(), 40.f);  // still the raise animation
  ASSERT_TRUE(step_until([&] { return gun->zoom_temp_bool; }, 100));
  step();
  EXPECT_NEAR(view_angle(), 5.f, 1e-4f);

  player->send_message("zoom_pressed");
  EXPECT_FALSE(game::Gun::Zooming);
  step();
  // Lowering closes a tenth of the remaining gap each frame: from 5 degrees the first step adds
  // 3.5 and gives 8.5.
  EXPECT_NEAR(view_angle(), 5.f + (40.f - 5.f) / 10.f, 1e-3f);
  // After 101 frames in all, 35 x 0.9^101 is below 0.001 degrees, well inside the tolerance.
  step(100);
  EXPECT_NEAR(view_angle(), 40.f, 1e-2f);
}

TEST_F(Scope, DraggingBackToTheRestLowersTheScope) {
  build(3);
  eng::Object& fade = make_probe("fade", "fade");
  raise_scope();
  gun->fov_radial_slider_value(60);
  step();
  EXPECT_EQ(probe_of(fade).count("fade_in"), 1);
  EXPECT_TRUE(game::Gun::Zooming);
  // A value of 4 already counts as back at rest, so the slider need not reach 0. The fade plays a
  // second time, and the toggle sent to the player lowers the scope.
  gun->fov_radial_slider_value(4);
  step();
  EXPECT_EQ(probe_of(fade).count("fade_in"), 2);
  EXPECT_FALSE(game::Gun::Zooming);  // "zoom_pressed" went up to the player's controls
  EXPECT_EQ(probe_of(*player).count("now_move"), 1);
}

TEST_F(Scope, SwitchingGunsDropsTheScopeAndRestoresTheViewAngle) {
  build(3);
  raise_scope();
  gun->fov_radial_slider_value(100);
  step();
  ASSERT_LT(view_angle(), 10.f);
  gun->SetActive(false);
  EXPECT_FALSE(game::Gun::Zooming);
  // No frame is stepped after SetActive, so the angle returns to 40 at once instead of easing as
  // it does when the scope is lowered by hand.
  EXPECT_FLOAT_EQ(view_angle(), 40.f);
  EXPECT_EQ(game::Gun::IndexZoom, 0);
}

TEST_F(Scope, ThePlainSliderTogglesTheScopeAtItsThreshold) {
  build(3);
  eng::Object& s = w.create("zoom_slider");
  auto* slider = s.add_component<eng::ui::Slider>();
  auto* controls = player->get_component<game::FPSInputController>();
  controls->zoom_slider = slider;
  // 0.2 lies above the threshold and 0.01 below it. The `called` flag remembers that the toggle
  // was sent; without it, the next frame above the threshold would toggle the scope down again.
  slider->set_value(0.2f);
  step();
  EXPECT_TRUE(game::Gun::Zooming);
  EXPECT_TRUE(controls->called);
  step();
  EXPECT_TRUE(game::Gun::Zooming);  // no second toggle while it stays up
  slider->set_value(0.01f);
  step();
  EXPECT_FALSE(game::Gun::Zooming);
  EXPECT_FALSE(controls->called);
}

// ---- the round slider ----

class RoundSlider : public PlayerFixture {
 protected:
  game::radial_slider_zoom* slider = nullptr;
  eng::ui::Image* bar = nullptr;
  eng::Object* player = nullptr;
  eng::Object* gun = nullptr;
  eng::Input* input = nullptr;

  // The base reset runs first, then the objects are made. Probes stand in for the player and the
  // gun under their tags, so the slider's messages are recorded instead of acted on. The bar and
  // the knob are linked before the first frame.
  void SetUp() override {
    PlayerFixture::SetUp();
    player = &make_probe("player", "Player");
    gun = &make_probe("rifle", game::tags::gun);
    eng::Object& o = w.create("scope_slider");
    bar = o.add_component<eng::ui::Image>();
    slider = o.add_component<game::radial_slider_zoom>();
    slider->_bar = bar;
    eng::Object& knob = w.create("knob", &o);
    slider->button = knob.add_component<eng::ui::RectTransform>();
    input = &eng::Input::of(w);
    step();
  }
  // Only the height differs between touches, as the slider measures vertical travel. Each event is
  // followed by a frame, so it is handled before the next one is pushed.
  void touch(eng::PointerInput::Kind kind, float y, int finger = 0) {
    input->push(eng::PointerInput{kind, finger, {900.f, y}});
    step();
  }
  std::vector<float> sent() { return probe_of(*gun).values("fov_radial_slider_value"); }
};

TEST_F(RoundSlider, DragTowardsTheBottomEdgeIsTheShareOfTheWayThere) {
  // Marks the slider as pressed before the finger's Down arrives. That Down then supplies both the
  // finger to follow and the height to measure from.
  slider->OnPointerDown();
  touch(eng::PointerInput::Kind::Down, 400);
  EXPECT_EQ(slider->start_pos_val, 400.f);
  EXPECT_EQ(probe_of(*player).values("do_not_move"), std::vector<float>{0});
  touch(eng::PointerInput::Kind::Move, 200);
  touch(eng::PointerInput::Kind::Move, 0);
  // The share is (start - y) / start in percent: from 400, a move to 200 gives 50 and a move to 0
  // gives 100.
  EXPECT_EQ(sent(), (std::vector<float>{50.f, 100.f}));
  // 100 is beyond what the arc draws: it keeps the drawing of 50.
  EXPECT_NEAR(bar->fill_amount, 0.5f * 155.f / 360.f, 1e-6f);
  // Half of the 155-degree arc is 77.5, turned clockwise. delta_angle brings the result into a
  // signed range, so 282.5 reads as -77.5.
  EXPECT_NEAR(eng::delta_angle(0.f, slider->button->object().local_euler_angles().z), -77.5f, 1e-3f);
  touch(eng::PointerInput::Kind::Up, 0);
  // The extra frames show that the release is reported once and not again on each frame.
  step(3);
  EXPECT_EQ(probe_of(*player).count("now_move"), 1);
  EXPECT_FALSE(slider->can_save_value);
  EXPECT_EQ(slider->slider_finger_id, -1);
}

TEST_F(RoundSlider, LaterDragsMeasureFromTheLevelsFirstTouch) {
  slider->OnPointerDown();
  touch(eng::PointerInput::Kind::Down, 400);
  touch(eng::PointerInput::Kind::Up, 400);
  slider->OnPointerDown();
  touch(eng::PointerInput::Kind::Down, 300);
  touch(eng::PointerInput::Kind::Move, 100);
  // The start stays at 400 from the first touch, so 100 gives 300 / 400 = 75. Measured from the
  // second touch at 300 it would be 66.7.
  EXPECT_EQ(sent(), std::vector<float>{75.f});
}

TEST_F(RoundSlider, ASecondFingerDoesNotTakeTheSliderOver) {
  slider->OnPointerDown();
  touch(eng::PointerInput::Kind::Down, 400, 0);
  touch(eng::PointerInput::Kind::Down, 300, 1);
  touch(eng::PointerInput::Kind::Move, 100, 1);
  // Finger 1 moved, but the slider follows the finger that pressed first, so nothing is sent until
  // finger 0 moves.
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(slider->slider_finger_id, 0);
  touch(eng::PointerInput::Kind::Move, 300, 0);
  EXPECT_EQ(sent(), std::vector<float>{25.f});
}

TEST_F(RoundSlider, AFirstTouchOnTheBottomEdgeDoesNotDivideByZero) {
  slider->OnPointerDown();
  touch(eng::PointerInput::Kind::Down, 0);
  touch(eng::PointerInput::Kind::Move, 60);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_TRUE(std::isfinite(sent()[0]));
  // A start height of 0 leaves no distance to take a share of, so 0 is sent in place of a
  // quotient.
  EXPECT_EQ(sent()[0], 0.f);
  EXPECT_TRUE(std::isfinite(bar->fill_amount));
  touch(eng::PointerInput::Kind::Up, 60);
  // The next touch gives the slider a point to measure from.
  slider->OnPointerDown();
  touch(eng::PointerInput::Kind::Down, 400);
  touch(eng::PointerInput::Kind::Move, 200);
  // The zero start was not kept: the touch at 400 became the new start, and 200 is half of it.
  EXPECT_EQ(sent().back(), 50.f);
}

// Without OnPointerDown the touch began elsewhere on the screen, so the slider must neither follow
// it nor stop the player's movement.
TEST_F(RoundSlider, AnUntouchedSliderIgnoresFingers) {
  touch(eng::PointerInput::Kind::Down, 400);
  touch(eng::PointerInput::Kind::Move, 200);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(probe_of(*player).count("do_not_move"), 0);
}

// ---- round marks ----

TEST_F(PlayerFixture, RoundMarksShowTheRoundsLeftAndTheFiredRound) {
  eng::Instance<game::game_data>()->ist_clip_size = 3;
  eng::Object& o = w.create("clip_size_panel");
  auto* marks = o.add_component<game::clip_size_manager>();
  // Marks are counted from 1, so slot 0 is a null placeholder, and the loop in `shown` skips it.
  marks->bullets.emplace_back(nullptr);
  // One mark more than the clip size of 3, to show that the surplus mark is hidden.
  for (int i = 1; i <= 4; ++i) marks->bullets.emplace_back(&w.create("mark"));
  marks->fired_bullet_anim = &w.create("fired_round");
  marks->fired_bullet_anim->set_active(false);
  step();
  auto shown = [&] {
    std::string s;
    for (size_t i = 1; i < marks->bullets.size(); ++i) s += marks->bullets[i]->active_self() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(shown(), "1110");
  EXPECT_FALSE(marks->fired_bullet_anim->active_self());
  // The argument is the number of rounds left: with 2, marks 1 and 2 stay and the third goes dark
  // while the fired round appears.
  o.send_message("set_bullet_active", eng::arg(2));
  EXPECT_EQ(shown(), "1100");
  EXPECT_TRUE(marks->fired_bullet_anim->active_self());
  o.send_message("set_bullet_active", eng::arg(0));
  EXPECT_EQ(shown(), "0000");
}

}  // namespace
}  // namespace player_test
