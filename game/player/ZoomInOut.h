#pragma once
// A legacy zoom-step button: a touch that ends on it steps the scope's zoom index in or out.
#include <memory>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace game {

class ZoomInOut : public eng::Component {
  ENGINE_COMPONENT(ZoomInOut)
 public:
  enum ButtonType { zoomIn = 0, zoomOut = 1 };
  // Highest zoom index the in-button reaches.
  static constexpr int kDeepestZoom = 3;

  eng::Ref<eng::ui::Image> guiBtn;
  std::shared_ptr<const eng::ui::Sprite> imgActive, imgSimple;
  ButtonType btnType = zoomIn;

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<ZoomInOut>& t);
};

}  // namespace game
