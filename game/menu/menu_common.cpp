/*
 * Reads a whole number from label text, giving an empty optional when the text is anything else.
 */
#include "game/menu/menu_common.h"

#include <cctype>
#include <charconv>

#include "game/names.h"

namespace game::menu {

std::optional<int> parse_price(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // "12 coins" stops after 12 with text left over; a number too large for int sets ec.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace game::menu
