// Frame time of a demo scene: noise terrain, water, sky, fog, 200 lit primitives, four particle
// effects and a weapon-view camera, drawn offscreen at 1280x720 by the GLES backend (and, for
// the CPU side alone, by the null backend). Prints draw calls and triangles per frame.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace {

using namespace eng;
using namespace eng::render;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kWeaponLayer = 9;

// Every call makes a new material, so the props share none, even where their colours are equal.
std::shared_ptr<Material> colour(float r, float g, float b, float a = 1, bool transparent = false) {
  auto m = std::make_shared<Material>();
  m->color = Color(r, g, b, a);
  m->transparent = transparent;
  return m;
}

// The position is local to the parent. The returned renderer gives the caller access to the new
// object, which build_demo uses to turn the barrel.
MeshRenderer& add_shape(World& w, const std::string& name, const PrimitiveDesc& d, const Vec3& pos,
                        std::shared_ptr<Material> mat, Object* parent = nullptr, int layer = 0) {
  Object& o = w.create(name, parent);
  o.set_local_position(pos);
  o.set_layer(layer);
  auto* r = o.add_component<MeshRenderer>();
  r->primitive = d;
  r->material = std::move(mat);
  return *r;
}

void build_demo(World& w) {
  auto* env = w.create("env").add_component<RenderSettings>();
  env->fog = true;
  env->fog_density = 0.004f;
  env->fog_color = Color(0.72f, 0.76f, 0.8f, 1);
  env->ambient_color = Color(0.38f, 0.4f, 0.45f, 1);

  Object& sun = w.create("sun");
  sun.set_rotation(euler(50, -30, 0));
  sun.add_component<Light>()->intensity = 1.1f;

  PrimitiveDesc terrain;
  terrain.shape = Shape::Terrain;
  terrain.size = Vec3(800, 0, 800);
  terrain.resolution = 160;
  terrain.has_noise = true;
  terrain.noise = {7, 5, 16, 0.006f, 0.5f, 2, 2};
  add_shape(w, "terrain", terrain, Vec3(0.f), colour(0.36f, 0.5f, 0.26f));

  PrimitiveDesc water;
  water.shape = Shape::Water;
  water.size = Vec3(1000, 0, 1000);
  water.resolution = 96;
  water.waves = {0.3f, 9, 2};
  add_shape(w, "water", water, Vec3(0, -2.f, 0), colour(0.15f, 0.35f, 0.5f, 0.8f, true));

  // The layout has its own generator with a fixed seed, so draws from the engine's Random, by
  // particles for example, cannot shift the props.
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> across(-80, 80), ahead(5, 160), size(0.6f, 3);
  const Shape shapes[] = {Shape::Box, Shape::Cylinder, Shape::Capsule, Shape::Sphere};
  for (int i = 0; i < 200; ++i) {
    PrimitiveDesc d;
    d.shape = shapes[i % 4];
    float s = size(rng);
    d.size = Vec3(s, s * 1.5f, s);
    d.radius = s * 0.4f;
    d.height = s * 1.6f;
    float x = across(rng), z = ahead(rng);
    // The x and z go to terrain_height unchanged because the terrain object stands at the origin.
    // The lift by s exceeds the box's half height of 0.75 s, so a box of s = 2 has its centre 2
    // above the ground and is 3 tall.
    Vec3 pos(x, terrain_height(terrain, x, z) + s, z);
    // Red cycles through 0.4, 0.65 and 0.9 as i % 3 goes from 0 to 2.
    add_shape(w, "prop" + std::to_string(i), d, pos, colour(0.4f + 0.5f * (i % 3) / 2.f, 0.45f, 0.35f));
  }

  const char* effects[] = {"smoke", "explosion", "sand", "smoke"};
  for (int i = 0; i < 4; ++i) {
    Object& o = w.create(std::string("fx_") + effects[i]);
    // The effects stand in a slanting row, from (-30, 40) to (30, 70) in x and z.
    float x = -30.f + 20.f * i, z = 40.f + 10.f * i;
    o.set_position({x, terrain_height(terrain, x, z) + 1, z});
    o.set_rotation(look_rotation(kUp));
    auto* fx = o.add_component<ParticleEffect>();
    fx->apply_preset(effects[i]);
    // Set after the preset so that the preset cannot overwrite it; a looping effect keeps emitting
    // for as long as the measurement runs.
    fx->looping = true;
    fx->play();
  }

  Object& eye = w.create("player_camera");
  eye.set_tag("MainCamera");
  eye.set_position({0, terrain_height(terrain, 0, 0) + 6, -10});
  eye.set_rotation(euler(8, 0, 0));
  auto* cam = eye.add_component<Camera>();
  cam->far_clip = 1200;
  // The two masks are complements: this camera leaves out the weapon layer and the gun camera
  // draws nothing else, so no mesh is drawn by both.
  cam->culling_mask = ~(1 << kWeaponLayer);

  Object& gun_view = w.create("gun_view", &eye);
  auto* gc = gun_view.add_component<Camera>();
  gc->depth = 1;
  // Clearing depth but not colour keeps the world's picture and lets the gun be drawn over props
  // that are nearer to the eye.
  gc->clear_flags = ClearFlags::DepthOnly;
  gc->culling_mask = 1 << kWeaponLayer;
  gc->near_clip = 0.05f;
  PrimitiveDesc barrel;
  barrel.shape = Shape::Cylinder;
  barrel.radius = 0.025f;
  barrel.height = 0.9f;
  // The gun parts are children of the eye, so their offsets are in its space and they follow the
  // camera's pan.
  auto& b = add_shape(w, "barrel", barrel, {0.25f, -0.22f, 0.8f}, colour(0.1f, 0.1f, 0.12f), &eye, kWeaponLayer);
  // Turns the cylinder from its upright axis to lie along the view direction.
  b.object().set_local_rotation(euler(90, 0, 0));
  PrimitiveDesc stock;
  stock.shape = Shape::Box;
  stock.size = Vec3(0.08f, 0.12f, 0.5f);
  add_shape(w, "stock", stock, {0.25f, -0.27f, 0.35f}, colour(0.35f, 0.22f, 0.12f), &eye, kWeaponLayer);
}

// The camera pans 30 degrees either way and back every 12 s, so culling and fill change from
// frame to frame the way they do while a player looks around.
struct Sweep : Component {
  ENGINE_COMPONENT(Sweep)
 public:
  // The sine takes radians: 2 pi / 0.52 is about 12.1 s for a full swing. The call replaces the
  // whole rotation, so the 8 degree pitch from build_demo has to be repeated here.
  void update() override { object().set_euler_angles({8, 30.f * std::sin(Time::time() * 0.52f), 0}); }
};
ENGINE_REGISTER(Sweep)

// Sums of the per-frame counters; reported as averages per frame (per iteration).
struct Totals {
  double draw_calls = 0, triangles = 0, culled = 0, particles = 0;
  void add(const FrameStats& s) {
    draw_calls += s.draw_calls;
    triangles += static_cast<double>(s.triangles);
    culled += s.meshes_culled;
    particles += s.billboards;
  }
  // kAvgIterations divides each sum by the iteration count, so add must run exactly once per
  // iteration and not during warm-up.
  void report(benchmark::State& state) const {
    using C = benchmark::Counter;
    state.counters["draw_calls/frame"] = C(draw_calls, C::kAvgIterations);
    state.counters["triangles/frame"] = C(triangles, C::kAvgIterations);
    state.counters["culled/frame"] = C(culled, C::kAvgIterations);
    state.counters["particles/frame"] = C(particles, C::kAvgIterations);
    state.counters["fps"] = C(static_cast<double>(state.iterations()), C::kIsRate);
  }
};

void BM_DemoFrameGles(benchmark::State& state) {
  std::string why;
  // The backend's GL calls need a current context, so this comes before everything else; a machine
  // without one reports the benchmark as skipped with the reason.
  auto ctx = OffscreenContext::create(kWidth, kHeight, &why);
  if (!ctx) {
    state.SkipWithError(("no offscreen context: " + why).c_str());
    return;
  }
  {
    // The world lives in this inner block so that it and its GLES backend are destroyed while ctx
    // still exists.
    Random::seed(1);
    World w(SNIPER_ASSET_DIR);
    w.set_fixed_frame_time(1.f / 60.f);
    RenderSystem& rs = RenderSystem::of(w);
    rs.set_backend(std::make_unique<GlesBackend>());
    rs.set_viewport(kWidth, kHeight);
    build_demo(w);
    w.find("player_camera")->add_component<Sweep>();
    for (int i = 0; i < 30; ++i) w.step(1.f / 60.f);  // uploads, particles up to speed
    // Waits for the warm-up frames' drawing, which would otherwise be charged to the first
    // measured iteration.
    glFinish();
    Totals totals;
    for (auto _ : state) {
      w.step(1.f / 60.f);
      glFinish();  // count the drawing, not just the queueing
      totals.add(rs.last_frame());
    }
    totals.report(state);
    state.SetLabel(ctx->renderer());
  }
}
// Real time is used because waiting in glFinish for the GPU hardly shows as CPU time.
BENCHMARK(BM_DemoFrameGles)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Runs the same seed, scene and warm-up as the GLES benchmark but sets no backend, so the gap
// between the two is roughly the cost of drawing.
void BM_DemoFrameNull(benchmark::State& state) {
  Random::seed(1);
  World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(1.f / 60.f);
  RenderSystem& rs = RenderSystem::of(w);
  rs.set_viewport(kWidth, kHeight);
  build_demo(w);
  w.find("player_camera")->add_component<Sweep>();
  for (int i = 0; i < 30; ++i) w.step(1.f / 60.f);
  Totals totals;
  for (auto _ : state) {
    w.step(1.f / 60.f);
    totals.add(rs.last_frame());
  }
  totals.report(state);
  state.SetLabel("null backend: scene walk, culling, particles");
}
BENCHMARK(BM_DemoFrameNull)->Unit(benchmark::kMicrosecond);

}  // namespace
