/*
 * Maps keys to names and back through one table indexed by the enum's value.
 */
#include "engine/platform/input_keys.h"

#include <array>

namespace eng {
namespace {

// Must follow the enum's order: A is 1, so kNames[1] is "A". A name left out shifts the later
// ones.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "MouseLeft", "MouseRight", "MouseMiddle"};

}  // namespace

std::string_view key_name(Key k) {
  size_t i = static_cast<size_t>(k);
  return i < kNames.size() ? kNames[i] : "None";
}

std::optional<Key> key_from_name(std::string_view name) {
  // Starts at 1, so "None" gives nullopt just as an unknown name does.
  for (size_t i = 1; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace eng
