#pragma once
// An immediate-mode overlay for development messages: lines of text drawn from the top-left corner
// of the screen in raw pixels, over every canvas, and one 100 x 100 "Clear" button in the
// bottom-right corner that empties them. Shown only while it has text. The button takes the touches
// that land on it before any widget.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/ui_math.h"

namespace eng::ui {

class DebugOverlay : public Component {
  ENGINE_COMPONENT(DebugOverlay)
 public:
  std::string text;  // lines separated by "\n"
  int font_size = 18;
  std::string font = "DejaVu Sans";

  // Adds a line below the others.
  void write(std::string_view line);
  void clear() { text.clear(); }
  bool visible() const { return is_active_and_enabled() && !text.empty(); }
  // The "Clear" button on a screen of this size, pixels.
  static Rect clear_button_rect(Vec2 screen);

  void on_enable() override;
  void on_disable() override;
  static void describe(TypeBuilder<DebugOverlay>& t);
};

}  // namespace eng::ui
