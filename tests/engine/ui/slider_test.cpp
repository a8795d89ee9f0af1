// Sliders: moved by a finger, set from code, and set again from their own change handlers.
#include "ui_fixture.h"

namespace uitest {
namespace {

class Sliders : public UiFixture {
 protected:
  Sliders() {
    eng::Object& c = canvas();
    eng::Object& o = element(c, "slider", {640, 100}, {200, 20});  // track x 540..740
    o.add_component<ui::Image>();
    slider = o.add_component<ui::Slider>();
    eng::Object& fill = w.create("fill", &o);
    fill.add_component<ui::RectTransform>()->set_anchors({0, 0}, {0, 1}).set_size({0, 0});
    fill.add_component<ui::Image>();
    eng::Object& handle = w.create("handle", &o);
    handle.add_component<ui::RectTransform>()->set_anchors({0, 0}, {0, 1}).set_size({20, 10});
    handle.add_component<ui::Image>();
    slider->fill_rect = fill.get_component<ui::RectTransform>();
    slider->handle_rect = handle.get_component<ui::RectTransform>();
    slider->on_value_changed.add([this](float v) { heard.push_back(v); });
  }
  ui::Slider* slider;
  std::vector<float> heard;
};

TEST_F(Sliders, AFingerMovesTheValueAndTheLookFollows) {
  using P = eng::TouchPhase;
  script.touch(0, P::Began, {590, 100}).wait(1).touch(0, P::Moved, {640, 103}).wait(1);
  script.touch(0, P::Moved, {690, 140}).wait(1).touch(0, P::Moved, {900, 100}).wait(1).touch(0, P::Ended, {900, 100});
  frames(6);
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.f}));
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
  EXPECT_FLOAT_EQ(slider->fill_rect->anchor_max.x, 1.f);
  EXPECT_FLOAT_EQ(slider->handle_rect->anchor_min.x, 1.f);
  EXPECT_FLOAT_EQ(slider->handle_rect->anchor_max.x, 1.f);

  // Grabbing the handle off its centre does not make the value jump.
  slider->set_value(0.5f);
  heard.clear();
  frames(1);
  script.at_frame(script.frame()).touch(0, P::Began, {645, 100}).wait(1).touch(0, P::Moved, {695, 100}).wait(1).touch(
      0, P::Ended, {695, 100});
  frames(3);
  EXPECT_EQ(heard, (std::vector<float>{0.75f}));

  // Not interactable: fingers leave it alone.
  slider->interactable = false;
  heard.clear();
  script.at_frame(script.frame()).drag({560, 100}, {700, 100}, 3);
  frames(6);
  EXPECT_TRUE(heard.empty());
}

TEST_F(Sliders, CodeSetsTheValueWithAndWithoutTelling) {
  slider->set_value_without_notify(0.4f);
  EXPECT_TRUE(heard.empty());
  EXPECT_FLOAT_EQ(slider->fill_rect->anchor_max.x, 0.4f);
  slider->set_value(0.4f);  // no change, nothing to tell
  EXPECT_TRUE(heard.empty());
  slider->set_value(3.f);  // clamped to the range
  EXPECT_EQ(heard, (std::vector<float>{1.f}));
  slider->min_value = 10;
  slider->max_value = 20;
  slider->set_value(15);
  EXPECT_FLOAT_EQ(slider->normalized_value(), 0.5f);
}

// Like the sensitivity setting: the handler stores twice the value with a floor and shows the
// stored value again. The correction is heard once more, then everything rests.
TEST_F(Sliders, AHandlerThatSetsTheValueSettlesWithoutReentering) {
  float stored = 0;
  int depth = 0, max_depth = 0;
  slider->on_value_changed.add([&](float v) {
    ++depth;
    max_depth = std::max(max_depth, depth);
    stored = std::clamp(2 * v, 0.1f, 2.f);
    slider->set_value(stored * 0.5f);
    --depth;
  });
  slider->set_value(0.02f);
  EXPECT_EQ(heard, (std::vector<float>{0.02f, 0.05f}));
  EXPECT_FLOAT_EQ(slider->value(), 0.05f);
  EXPECT_FLOAT_EQ(stored, 0.1f);
  EXPECT_EQ(max_depth, 1);
}

TEST_F(Sliders, AHandlerThatNeverSettlesIsStopped) {
  slider->on_value_changed.add([&](float v) { slider->set_value(1.f - v); });
  eng::log::Capture cap;
  slider->set_value(0.25f);
  EXPECT_EQ(heard.size(), size_t(ui::Slider::kMaxRounds));
  EXPECT_TRUE(cap.contains("keep changing the value"));
  // It still works afterwards.
  heard.clear();
  slider->on_value_changed.clear();
  slider->on_value_changed.add([this](float v) { heard.push_back(v); });
  slider->set_value(0.9f);
  EXPECT_EQ(heard, (std::vector<float>{0.9f}));
}

}  // namespace
}  // namespace uitest
