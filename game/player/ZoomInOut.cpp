/*
 * Polls the frame's touches and, for those inside the button's rectangle, swaps the sprite when
 * one begins or ends and moves the shared Gun::IndexZoom one step when it ends.
 */
#include "game/player/ZoomInOut.h"

#include "engine/platform/input.h"
#include "engine/ui/rect_transform.h"
#include "game/player/Gun.h"

namespace game {

ENGINE_REGISTER(ZoomInOut)

void ZoomInOut::describe(eng::TypeBuilder<ZoomInOut>& t) {
  t.field("guiBtn", &ZoomInOut::guiBtn);
  t.field("imgActive", &ZoomInOut::imgActive);
  t.field("imgSimple", &ZoomInOut::imgSimple);
  t.field("btnType", &ZoomInOut::btnType);
}

void ZoomInOut::start() {
  if (guiBtn) guiBtn->sprite = imgSimple;
}

void ZoomInOut::update() {
  if (!guiBtn) return;
  auto* area = guiBtn->object().get_component<eng::ui::RectTransform>();
  if (!area) return;
  for (const eng::Touch& t : eng::Input::of(world()).touches()) {
    if (!area->contains_screen_point(t.position)) continue;
    if (t.phase == eng::TouchPhase::Began) {
      guiBtn->sprite = imgActive;
    } else if (t.phase == eng::TouchPhase::Ended) {
      guiBtn->sprite = imgSimple;
      eng::log::print("here");
      // Both directions stop at their limit instead of wrapping: going out, 0 stays 0; going in, 2
      // becomes 3 and 3 stays 3.
      if (btnType == zoomOut) Gun::IndexZoom = std::max(Gun::IndexZoom - 1, 0);
      else if (Gun::IndexZoom <= kDeepestZoom - 1) Gun::IndexZoom += 1;
    }
  }
}

}  // namespace game
