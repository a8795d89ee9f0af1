#pragma once
// The keys and mouse buttons the game can ask about. Phones have few of these (the back button
// arrives as Escape); the desktop build maps its keyboard onto them.
#include <optional>
#include <string_view>

namespace eng {

enum class Key : unsigned char {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  MouseLeft, MouseRight, MouseMiddle,
  Count
};

// "A", "Alpha1", "Space", "Escape", "MouseRight"...; the inverse of key_from_name.
std::string_view key_name(Key k);
std::optional<Key> key_from_name(std::string_view name);

}  // namespace eng
