// Particle effects: emission counts, presets against explicit fields, determinism, time scale.
#include "render_fixture.h"

namespace render_test {
namespace {

using ParticleTest = RenderWorld;

// Every effect gets the same object name, so callers keep the returned reference instead of
// looking it up. The world owns the object, and the reference is good only until that object is
// destroyed.
ParticleEffect& add_effect(World& w, const Vec3& pos = Vec3(0.f)) {
  Object& o = w.create("fx");
  o.set_position(pos);
  return *o.add_component<ParticleEffect>();
}

TEST_F(ParticleTest, EmitsBurstThenRateAndStopsAfterItsDuration) {
  ParticleEffect& fx = add_effect(w);
  fx.rate = 50.f;
  fx.burst_count = 7;
  fx.duration = 0.1f;
  fx.looping = false;
  // Far longer than the test runs, so no particle dies and the count shows emission alone.
  fx.lifetime = 10.f;
  fx.play();
  // Steps of 0.02 s: the burst plus one per step for five steps, then nothing.
  const int expected[] = {8, 9, 10, 11, 12, 12, 12};
  // A rate of 50 per second gives one particle per 0.02 s step. The first step yields 7 + 1 = 8,
  // and the duration of 0.1 s ends after five steps at 12.
  for (int n : expected) {
    w.step(0.02f);
    EXPECT_EQ(fx.particle_count(), n);
  }
  EXPECT_FALSE(fx.is_emitting());
  EXPECT_TRUE(fx.is_playing());  // particles still alive
}

TEST_F(ParticleTest, LoopingRepeatsTheBurstAndParticlesDieOfOldAge) {
  ParticleEffect& fx = add_effect(w);
  fx.rate = 0.f;
  fx.burst_count = 5;
  fx.duration = 0.1f;
  fx.looping = true;
  // Bursts come every 0.1 s and live 0.15 s, so the one from 0 s overlaps the one from 0.1 s but
  // is gone before 0.2 s.
  fx.lifetime = 0.15f;
  fx.play();
  int most = 0;
  for (int i = 0; i < 50; ++i) {
    w.step(0.02f);
    most = std::max(most, fx.particle_count());
  }
  EXPECT_EQ(most, 10);  // two bursts overlap at most
  // Stopping ends emission but does not clear the particles. The ten steps after it cover 0.2 s,
  // enough for the last burst to age out.
  fx.stop();
  for (int i = 0; i < 10; ++i) w.step(0.02f);
  EXPECT_EQ(fx.particle_count(), 0);
  EXPECT_FALSE(fx.is_playing());
}

TEST_F(ParticleTest, PresetsFillOnlyWhatNobodyChose) {
  for (const std::string& name : ParticleEffect::preset_names()) {
    ParticleEffect& fx = add_effect(w);
    EXPECT_TRUE(fx.apply_preset(name));
    EXPECT_GT(fx.lifetime.get(), 0.f) << name;
    // A preset may emit by burst, by rate or by both, but one that emits nothing would be useless.
    EXPECT_TRUE(fx.burst_count.get() > 0 || fx.rate.get() > 0) << name;
  }
  EXPECT_EQ(ParticleEffect::preset_names().size(), 6u);

  TempAssets dir;
  dir.write("scenes/fx.json", R"({"objects": [
    {"name": "flash", "components": [{"type": "ParticleEffect", "preset": "muzzle_flash", "burst_count": 3, "looping": true}]},
    {"name": "smoke", "components": [{"type": "ParticleEffect", "preset": "smoke"}]}]})");
  w.assets().set_root(dir.root);
  w.load_scene("fx");
  auto* flash = w.find("flash")->get_component<ParticleEffect>();
  auto* smoke = w.find("smoke")->get_component<ParticleEffect>();
  EXPECT_EQ(flash->burst_count.get(), 3);  // the scene's choice
  // Comparing with the default could not reveal this choice, so the field has to remember that it
  // was assigned.
  EXPECT_TRUE(flash->looping.get());       // the scene's choice, equal to the plain default
  EXPECT_TRUE(flash->additive.get());      // the preset's
  EXPECT_FLOAT_EQ(flash->lifetime.get(), 0.08f);
  EXPECT_TRUE(smoke->looping.get());
  EXPECT_GT(smoke->end_size.get(), smoke->size.get());
  w.step(0.02f);
  EXPECT_EQ(flash->particle_count(), 3);  // play_on_awake
  log::Capture cap;
  // From code an unknown preset returns false and logs a message, while the same mistake in a
  // scene file throws a load error.
  EXPECT_FALSE(smoke->apply_preset("glitter"));
  EXPECT_TRUE(cap.contains("unknown particle preset 'glitter'"));
}

TEST_F(ParticleTest, SameSeedSameParticles) {
  auto run = [&](uint64_t seed) {
    Random::seed(seed);
    ParticleEffect& fx = add_effect(w, {1, 2, 3});
    fx.apply_preset("explosion");
    fx.play();
    for (int i = 0; i < 10; ++i) w.step(0.02f);
    std::vector<Vec3> out;
    // Copies the positions out, because the effect is destroyed before the lambda returns.
    for (const Particle& p : fx.particles()) out.push_back(p.position);
    w.destroy(fx.object());
    w.step(0.02f);
    return out;
  };
  auto a = run(7), b = run(7), c = run(8);
  // Checked first, since two empty runs would also compare equal.
  ASSERT_EQ(a.size(), 70u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(ParticleTest, MotionFollowsSpeedGravityAndSpreadAndFreezesAtTimeScaleZero) {
  Object& o = w.create("fx");
  o.set_position({0, 10, 0});
  o.set_rotation(look_rotation(kUp));
  auto& fx = *o.add_component<ParticleEffect>();
  fx.rate = 0.f;
  fx.burst_count = 20;
  fx.spread_angle = 0.f;  // straight along the object's forward: up
  fx.speed = 5.f;
  fx.gravity = Vec3(0, -10, 0);
  fx.lifetime = 5.f;
  fx.looping = false;
  fx.play();
  // The first step only creates the particles; the ten after it move them.
  w.step(0.02f);  // born
  for (int i = 0; i < 10; ++i) w.step(0.02f);
  // After 0.2 s (explicit Euler, velocity first): v = 5 - 2 = 3, y ~ 10 + 0.2 * 5 - 10 * sum.
  for (const Particle& p : fx.particles()) {
    EXPECT_NEAR(p.velocity.y, 3.f, 1e-4f);
    EXPECT_NEAR(p.position.x, 0.f, 1e-4f);
    // The speed after step k is 5 - 0.2k, and summing ten steps of 0.02 s gives 0.78, so y ends at
    // 10.78. Moving before updating the velocity would give 10.82, well outside the tolerance.
    EXPECT_NEAR(p.position.y, 10.f + 0.2f * 5.f - 10.f * 0.02f * 0.02f * 55.f, 1e-3f);
  }
  Time::set_time_scale(0);
  Vec3 before = fx.particles()[0].position;
  for (int i = 0; i < 10; ++i) w.step(0.02f);
  EXPECT_EQ(fx.particles()[0].position, before);
  // The scale is set through a static call and not on this world, so it is put back once the
  // freeze has been checked.
  Time::set_time_scale(1);

  // Colour and size run from start to end over a particle's life.
  Particle p;
  // Half of the life has passed, so each value lies midway: size 1 to 3 gives 2, and alpha falls
  // from 1 to 0.5 along with the colour.
  p.lifetime = 2;
  p.age = 1;
  fx.size = 1.f;
  fx.end_size = 3.f;
  fx.start_color = Color(1, 0, 0, 1);
  fx.end_color = Color(0, 0, 1, 0);
  EXPECT_FLOAT_EQ(fx.size_at(p), 2.f);
  EXPECT_EQ(fx.color_at(p), Color(0.5f, 0, 0.5f, 0.5f));
}

TEST_F(ParticleTest, HidingTheObjectClearsItAndShowingItPlaysAgain) {
  ParticleEffect& fx = add_effect(w);
  fx.apply_preset("muzzle_flash");
  fx.play();
  w.step(0.02f);
  EXPECT_EQ(fx.particle_count(), 14);
  // Hiding clears the particles at once, without a step. Showing the object restarts the effect
  // without a call to play, and the count returns to 14 and not 28, so nothing is left over from
  // the first run.
  fx.object().set_active(false);
  EXPECT_EQ(fx.particle_count(), 0);
  EXPECT_FALSE(fx.is_playing());
  fx.object().set_active(true);
  w.step(0.02f);
  EXPECT_EQ(fx.particle_count(), 14);
}

}  // namespace
}  // namespace render_test
