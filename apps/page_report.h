#pragma once
// What the page around a browser run can read about it (Module.sniperReport, refreshed every few
// frames): the scene, the frame count, the screen in pixels, the fingers down, and the buttons one
// could touch now, each with its name, its path and its centre in screen pixels (origin bottom left, as touches arrive).
// A person measuring in the browser's console, or a test driving the page with touches, reads it;
// the game never does.
#include <string>

namespace eng {
class World;
}

namespace sniper_app {

std::string page_report(eng::World& world, long long frames);

}  // namespace sniper_app
