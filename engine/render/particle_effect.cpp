/*
 * Keeps a pool of particles and moves it forward one step at a time. simulate() ages and moves the
 * living, drops the expired and, while emitting_ is set, adds new ones through emit(). play() and
 * stop() touch just the emission state, so a started burst appears on the next simulate().
 * burst_due_ and emit_debt_ carry a pending burst and a fraction of a particle from step to step.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_system.h"

namespace eng::render {

ENGINE_REGISTER(ParticleEffect)

void ParticleEffect::describe(TypeBuilder<ParticleEffect>& t) {
  t.field("preset", &ParticleEffect::preset);
  t.field("rate", &ParticleEffect::rate);
  t.field("burst_count", &ParticleEffect::burst_count);
  t.field("duration", &ParticleEffect::duration);
  t.field("looping", &ParticleEffect::looping);
  t.field("play_on_awake", &ParticleEffect::play_on_awake);
  t.field("lifetime", &ParticleEffect::lifetime);
  t.field("lifetime_spread", &ParticleEffect::lifetime_spread);
  t.field("speed", &ParticleEffect::speed);
  t.field("speed_spread", &ParticleEffect::speed_spread);
  t.field("spread_angle", &ParticleEffect::spread_angle);
  t.field("radius", &ParticleEffect::radius);
  t.field("size", &ParticleEffect::size);
  t.field("end_size", &ParticleEffect::end_size);
  t.field("start_color", &ParticleEffect::start_color);
  t.field("end_color", &ParticleEffect::end_color);
  t.field("gravity", &ParticleEffect::gravity);
  t.field("additive", &ParticleEffect::additive);
  t.field("max_particles", &ParticleEffect::max_particles);
  t.op("play", &ParticleEffect::play);
  t.op("stop", &ParticleEffect::stop);
}

void ParticleEffect::awake() {
  if (!preset.empty()) apply_preset(preset.name);
}

void ParticleEffect::on_enable() {
  join_system<RenderSystem>(*this);
  if (play_on_awake) play();
}

void ParticleEffect::on_disable() {
  leave_system<RenderSystem>(*this);
  emitting_ = false;
  burst_due_ = false;
  particles_.clear();
}

void ParticleEffect::play() {
  emitting_ = true;
  elapsed_ = 0;
  emit_debt_ = 0;
  burst_due_ = true;
}

void ParticleEffect::stop() {
  emitting_ = false;
  burst_due_ = false;
}

void ParticleEffect::clear() { particles_.clear(); }

void ParticleEffect::emit(int count) {
  // Requests beyond max_particles are dropped rather than queued. The max() covers a limit lowered
  // below the current count.
  int room = std::max(0, max_particles.get() - particle_count());
  count = std::min(count, room);
  if (count <= 0) return;
  Vec3 origin = object().position();
  Quat rot = object().rotation();
  // Drawing the cosine evenly gives equal areas equal chances: 25 degrees draws from about 0.906
  // to 1, while 180 starts at -1 and covers the whole sphere.
  float cos_spread = std::cos(std::clamp(spread_angle.get(), 0.f, 180.f) * kDeg2Rad);
  for (int i = 0; i < count; ++i) {
    Particle p;
    float ls = std::clamp(lifetime_spread.get(), 0.f, 1.f), ss = std::clamp(speed_spread.get(), 0.f, 1.f);
    // The floor keeps the age / lifetime division in color_at() and size_at() away from zero.
    p.lifetime = std::max(1e-3f, lifetime * (ls > 0 ? Random::range(1.f - ls, 1.f + ls) : 1.f));
    float v = speed * (ss > 0 ? Random::range(1.f - ss, 1.f + ss) : 1.f);
    // Uniform over the spherical cap around forward.
    float cos_t = Random::range(cos_spread, 1.f);
    float sin_t = std::sqrt(std::max(0.f, 1.f - cos_t * cos_t));
    float phi = Random::range(0.f, 2.f * kPi);
    Vec3 dir = rot * Vec3(sin_t * std::cos(phi), sin_t * std::sin(phi), cos_t);
    p.velocity = dir * v;
    p.position = origin;
    if (radius > 0) p.position += rot * (Random::inside_unit_sphere() * radius.get());
    particles_.push_back(p);
  }
}

void ParticleEffect::simulate(float dt) {
  if (dt <= 0) return;
  // Age and move what is alive, then add what is born this step (born particles start at age 0).
  Vec3 g = gravity;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  if (burst_due_) {
    // The burst goes before the steady rate, so it gets first claim on the room left.
    emit(burst_count);
    burst_due_ = false;
  }
  float length = std::max(1e-3f, duration.get());
  float step = std::min(dt, length - elapsed_);
  emit_debt_ += std::max(0.f, rate.get()) * step;
  // At rate 12 and 1/60 s steps the debt grows by 0.2, giving one particle every fifth step. The
  // small addition counts a sum that rounding left just below a whole number.
  int n = static_cast<int>(std::floor(emit_debt_ + 1e-4f));
  emit_debt_ -= static_cast<float>(n);
  emit(n);
  elapsed_ += dt;
  if (elapsed_ >= length) {
    if (looping) {
      // Keeping the remainder holds the loop's phase: 1.05 s into a 1 s loop becomes 0.05. A step
      // spanning several loops still queues one burst.
      elapsed_ = std::fmod(elapsed_, length);
      burst_due_ = true;
    } else {
      emitting_ = false;
    }
  }
}

Color ParticleEffect::color_at(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
  return glm::mix(start_color.get(), end_color.get(), t);
}

float ParticleEffect::size_at(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
  return size + (end_size - size) * t;
}

}  // namespace eng::render
