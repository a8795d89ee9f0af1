#pragma once
// The ad layer's on-screen debug lines: only while the ad configuration's debug mode is on. The
// first line creates the overlay on an object named "DebugMessagesHolder".
#include <string_view>

namespace eng {
class World;
}

namespace game::ads {

struct ScreenWriter {
  static void Write(eng::World& w, std::string_view line);
};

}  // namespace game::ads
