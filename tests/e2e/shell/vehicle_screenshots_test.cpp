// Offscreen screenshots of the vehicle content: the showcase of a humvee, a tank, a helicopter, an
// explosion and the props, tanks at the scope's zoom, and the golden bullet's kill camera in flight.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/render/image_io.h"
#include "tests/e2e/shell/run_program.h"

namespace {

using e2e::run_program;
using e2e::TempDir;

struct Shot {
  const char* scene;
  int frames;
  const char* what;
  std::function<bool(const uint8_t*)> pixel;  // a pixel of the thing looked for
  int at_least;                              // that many of them
};

TEST(VehicleScreenshots, TheShowcasesDrawTheirVehiclesExplosionAndKillCamera) {
  const std::vector<Shot> shots = {
      {"vehicle_showcase", 40, "olive humvee hull",
       [](const uint8_t* p) { return p[1] > p[0] && p[1] > p[2] + 25 && p[1] < 150 && p[0] > 50; }, 2000},
      {"vehicle_showcase", 40, "red barrel", [](const uint8_t* p) { return p[0] > 140 && p[1] < 60 && p[2] < 60; }, 300},
      {"vehicle_showcase", 40, "dark helicopter and rotor",
       [](const uint8_t* p) { return p[0] < 90 && p[1] < 90 && p[2] < 90; }, 1500},
      {"vehicle_showcase", 40, "bright fireball", [](const uint8_t* p) { return p[0] > 235 && p[1] > 215; }, 2000},
      {"tank_showcase", 40, "two olive tanks 140 m out at the scope's zoom",
       [](const uint8_t* p) { return p[1] >= p[0] && p[1] > p[2] + 20 && p[1] < 170 && p[0] > 50; }, 2500},
      {"kill_camera_showcase", 12, "golden bullet close to the kill camera",
       [](const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 90; }, 3000},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(std::string(s.scene) + ": " + s.what);
    TempDir data;
    std::string png = data.path() + "/shot.png";
    auto r = run_program(SNIPER_EXE, {"--headless", "--scene", s.scene, "--frames", std::to_string(s.frames),
                                      "--screenshot", png, "--data-dir", data.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::ifstream in(png, std::ios::binary);
    ASSERT_TRUE(in) << "no screenshot written";
    std::stringstream ss;
    ss << in.rdbuf();
    eng::render::Image img = eng::render::decode_image(ss.str(), png);
    ASSERT_EQ(img.width, 1280);
    int found = 0;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
      if (s.pixel(&img.rgba[i])) ++found;
    EXPECT_GE(found, s.at_least);
  }
}

}  // namespace
