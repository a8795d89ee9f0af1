/*
 * Shows and hides a panel through its object's active flag. toggle flips the object's own flag
 * while shown asks the hierarchy, so the two can differ under an inactive parent.
 */
#include "engine/ui/panel.h"

#include "engine/core/object.h"

namespace eng::ui {

ENGINE_REGISTER(Panel)

void Panel::describe(TypeBuilder<Panel>& t) {
  t.op("show", &Panel::show);
  t.op("hide", &Panel::hide);
  t.op("toggle", &Panel::toggle);
}

void Panel::show() { object().set_active(true); }
void Panel::hide() { object().set_active(false); }
void Panel::toggle() { object().set_active(!object().active_self()); }
bool Panel::shown() const { return object().active_in_hierarchy(); }

}  // namespace eng::ui
