/*
 * Writes a stored balance into a label. The kind picks a preference to read; stars are the
 * exception and are summed from three strings. Labels do not poll, so code that changes a balance
 * has to call show_all to bring them up to date.
 */
#include "game/ui/show_values.h"

#include <cctype>

#include "engine/platform/prefs_store.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(show_values)

void show_values::describe(eng::TypeBuilder<show_values>& t) {
  t.field("type", &show_values::kind);
  t.field("kind", &show_values::kind);  // the same field: a component entry's own "type" names its type
  t.field("text", &show_values::text);
  t.op("show", &show_values::show);
}

// Each character is one level's star digit. "0320" adds 3, 2 and 0 for a sum of 5, and a first
// character of 9 would not change that. Short or empty strings simply end the loop early.
int stored_star_total() {
  int total = 0;
  for (const char* k : {"stars_value1", "stars_value2", "stars_value3"}) {
    std::string s = eng::prefs().get_string(k);
    // Position 0 is not a level; positions 1 to 30 are the mission's levels.
    for (size_t i = 1; i <= 30 && i < s.size(); ++i)
      if (std::isdigit(static_cast<unsigned char>(s[i]))) total += s[i] - '0';
  }
  return total;
}

void show_values::show() {
  eng::ui::Text* label = text ? text.get() : object().get_component<eng::ui::Text>();
  if (!label) return;
  eng::PrefsStore& p = eng::prefs();
  switch (kind) {
    case value_type::coins: label->text = std::to_string(p.get_int(keys::total_coins)); break;
    case value_type::stars: label->text = std::to_string(stored_star_total()); break;
    case value_type::medic: label->text = std::to_string(p.get_int(keys::medic_pack_count)); break;
    case value_type::airstrike: label->text = std::to_string(p.get_int(keys::air_strike_count)); break;
    case value_type::rocket: label->text = std::to_string(p.get_int(keys::rocket_count)); break;
    // An unknown kind leaves the label's text as it was.
    default: eng::log::print("select your type"); break;
  }
}

void show_values::show_all(eng::World& w) {
  for (show_values* v : w.find_objects_of_type<show_values>(true)) v->show();
}

}  // namespace game
