#pragma once
// Billboard particle effects. A preset names a look (muzzle_flash, blood, smoke, explosion, sand,
// wood_splinters); any field given in the scene (or set from code) wins over the preset's value:
//   { "type": "ParticleEffect", "preset": "smoke", "rate": 6 }
// Particles live in world space, move under gravity, fade from start to end colour and size, and
// are simulated with the scaled frame time (they freeze at time scale 0). Drawing is one draw call
// per effect. Randomness comes from eng::Random, so a seeded run repeats exactly.
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/setting.h"

namespace eng::render {

struct Particle {
  Vec3 position{0.f};
  Vec3 velocity{0.f};
  float age = 0;
  float lifetime = 1;
};

// A preset's name; scene files are checked against the known presets when they load.
struct PresetName {
  std::string name;
  bool empty() const { return name.empty(); }
};
void read_field(const Json& j, PresetName& v, LoadContext& c);
std::string field_text(const PresetName& v);

class ParticleEffect : public Component {
  ENGINE_COMPONENT(ParticleEffect)
 public:
  PresetName preset;
  Setting<float> rate{10.f};     // particles per second while emitting
  Setting<int> burst_count{0};   // emitted at once at the start of each play (and loop)
  Setting<float> duration{1.f};  // seconds of emission per play; one loop when looping
  Setting<bool> looping{true};
  Setting<bool> play_on_awake{true};    // plays each time the effect becomes enabled and active
  Setting<float> lifetime{1.f};         // seconds
  Setting<float> lifetime_spread{0.f};  // lifetimes drawn from lifetime x [1 - s, 1 + s]
  Setting<float> speed{1.f};            // metres per second at birth
  Setting<float> speed_spread{0.f};     // speeds drawn from speed x [1 - s, 1 + s]
  Setting<float> spread_angle{25.f};    // degrees around the object's forward; 180 sends them every way
  Setting<float> radius{0.f};           // particles are born inside this sphere
  Setting<float> size{0.5f};            // metres across at birth
  Setting<float> end_size{0.5f};        // ... and at death
  Setting<Color> start_color{Color(1.f)};
  Setting<Color> end_color{Color(1.f, 1.f, 1.f, 0.f)};
  Setting<Vec3> gravity{Vec3(0.f)};  // metres per second squared
  Setting<bool> additive{false};     // light up what is behind (fire, flashes)
  Setting<int> max_particles{500};

  // Starts emitting from the beginning. The burst goes out on the next advance, with the
  // settings and position the effect has then.
  void play();
  void stop();   // stops emitting; living particles finish their lives
  void clear();  // removes every living particle
  bool is_playing() const { return emitting_ || !particles_.empty(); }
  bool is_emitting() const { return emitting_; }
  // Emits `count` particles at once, now.
  void emit(int count);

  const std::vector<Particle>& particles() const { return particles_; }
  int particle_count() const { return static_cast<int>(particles_.size()); }
  // Colour and size of a particle for its age.
  Color color_at(const Particle& p) const;
  float size_at(const Particle& p) const;

  // Fills the settings nobody chose from a preset; false (and an error line) for an unknown name.
  bool apply_preset(std::string_view name);
  static const std::vector<std::string>& preset_names();

  // Advances by `dt` seconds (RenderSystem calls this each frame with the scaled frame time).
  void simulate(float dt);

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  static void describe(TypeBuilder<ParticleEffect>& t);

 private:
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float elapsed_ = 0;
  float emit_debt_ = 0;
  bool burst_due_ = false;  // the burst of this play (or loop) has not gone out yet
};

}  // namespace eng::render
