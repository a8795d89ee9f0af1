/*
 * Collects development messages in one string and keeps the overlay joined to the UiSystem while
 * it is enabled.
 */
#include "engine/ui/debug_overlay.h"

#include "engine/ui/ui_system.h"

namespace eng::ui {

ENGINE_REGISTER(DebugOverlay)

void DebugOverlay::describe(TypeBuilder<DebugOverlay>& t) {
  t.field("text", &DebugOverlay::text);
  t.field("font_size", &DebugOverlay::font_size);
  t.field("font", &DebugOverlay::font);
  t.op("write", &DebugOverlay::write);
  t.op("clear", &DebugOverlay::clear);
}

void DebugOverlay::write(std::string_view line) {
  // The break goes before a new line of text, not after it, so no empty line trails the last
  // message.
  if (!text.empty()) text += '\n';
  text += line;
}

Rect DebugOverlay::clear_button_rect(Vec2 screen) {
  return Rect{{screen.x - 100.f, 0.f}, {screen.x, 100.f}};
}

void DebugOverlay::on_enable() { join_system<UiSystem>(*this); }
void DebugOverlay::on_disable() { leave_system<UiSystem>(*this); }

}  // namespace eng::ui
