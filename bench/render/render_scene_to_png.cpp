// Draws a scene headless and writes the picture:
//   render_scene_to_png --scene engine_showcase --frames 30 --size 1280x720 --out shot.png
// Options: --assets DIR (default: the packaged assets), --dt SECONDS (default 1/60), --seed N.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace {

// Returns the exit code for bad arguments, so main can print and leave in one statement; failures
// to load or capture return 1 instead.
int usage(const char* why) {
  std::fprintf(stderr,
               "render_scene_to_png: %s\n"
               "usage: render_scene_to_png --scene NAME [--assets DIR] [--frames N] [--size WxH] [--dt S]\n"
               "                           [--seed N] [--out FILE.png]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scene, assets = SNIPER_ASSET_DIR, out = "scene.png";
  eng::render::ScreenshotOptions opt;
  opt.frames = 30;
  unsigned long long seed = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on only if another argument exists. An option at the end of the line gets null,
    // fails its own branch and falls through to the usage message. The name is compared first in
    // each branch, so only the matching option takes a value.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--scene" && (v = value()))
      scene = v;
    else if (a == "--assets" && (v = value()))
      assets = v;
    else if (a == "--out" && (v = value()))
      out = v;
    else if (a == "--frames" && (v = value()))
      opt.frames = std::atoi(v);
    else if (a == "--dt" && (v = value()))
      opt.dt = static_cast<float>(std::atof(v));
    else if (a == "--seed" && (v = value()))
      seed = std::strtoull(v, nullptr, 10);
    else if (a == "--size" && (v = value())) {
      // Both numbers must be read: 1280x720 gives 2, while 1280 alone gives 1 and is refused.
      if (std::sscanf(v, "%dx%d", &opt.width, &opt.height) != 2) return usage("--size wants WIDTHxHEIGHT");
    } else {
      return usage(("unknown or incomplete option " + a).c_str());
    }
  }
  if (scene.empty()) return usage("--scene is required");
  // atoi turns text that is not a number into 0, so a frame count such as abc is caught here. A dt
  // of 0 is accepted.
  if (opt.frames < 1 || opt.width < 1 || opt.height < 1 || opt.dt < 0) return usage("frames and size must be positive");

  // Seeding comes before the scene loads, so random draws made during loading repeat as well.
  eng::Random::seed(seed);
  eng::World w(assets);
  w.set_fixed_frame_time(opt.dt);
  try {
    w.load_scene(scene);
  } catch (const eng::LoadError& e) {
    std::fprintf(stderr, "render_scene_to_png: %s\n", e.what());
    return 1;
  }
  std::string error;
  if (!eng::render::capture_frames_to_png(w, opt, out, &error)) {
    std::fprintf(stderr, "render_scene_to_png: %s\n", error.c_str());
    return 1;
  }
  // These are the counters of the last frame drawn, not sums over the run.
  const auto& s = eng::render::RenderSystem::of(w).last_frame();
  std::printf("%s: %dx%d after %d frames, %d draw calls, %lld triangles, %d meshes (%d culled), %d particles\n",
              out.c_str(), opt.width, opt.height, opt.frames, s.draw_calls, static_cast<long long>(s.triangles),
              s.meshes_drawn, s.meshes_culled, s.billboards);
  return 0;
}
