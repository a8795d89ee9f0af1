// The named looks of ParticleEffect. Numbers are tuned for a sniper's distances: effects are seen
// from tens of metres away, so they are a little larger and brighter than life.
#include <functional>
#include <map>

#include "engine/render/particle_effect.h"

namespace eng::render {

namespace {

using Preset = std::function<void(ParticleEffect&)>;

// Each entry is a function that offers values to an effect, so fields chosen in the scene or from
// code keep theirs. A field an entry leaves out, as blood does with radius and additive, stays as
// it was. The transparent std::less<> lets apply_preset() look up a string_view directly.
const std::map<std::string, Preset, std::less<>>& presets() {
  static const std::map<std::string, Preset, std::less<>> table = {
      {"muzzle_flash",
       [](ParticleEffect& e) {
         // With rate 0 everything comes from the burst, and the short duration just ends emission.
         // Lifetimes run from 0.056 to 0.104 s (0.08 x 0.7 to 0.08 x 1.3).
         e.rate.offer(0);
         e.burst_count.offer(14);
         e.duration.offer(0.05f);
         e.looping.offer(false);
         e.lifetime.offer(0.08f);
         e.lifetime_spread.offer(0.3f);
         e.speed.offer(4);
         e.speed_spread.offer(0.5f);
         e.spread_angle.offer(12);
         e.size.offer(0.25f);
         e.end_size.offer(0.05f);
         e.start_color.offer({1.f, 0.9f, 0.55f, 1.f});
         e.end_color.offer({1.f, 0.45f, 0.1f, 0.f});
         e.additive.offer(true);
       }},
      {"blood",
       [](ParticleEffect& e) {
         e.rate.offer(0);
         e.burst_count.offer(24);
         e.duration.offer(0.1f);
         e.looping.offer(false);
         e.lifetime.offer(0.7f);
         e.lifetime_spread.offer(0.3f);
         e.speed.offer(2.5f);
         e.speed_spread.offer(0.6f);
         e.spread_angle.offer(40);
         e.size.offer(0.12f);
         e.end_size.offer(0.2f);
         e.start_color.offer({0.55f, 0.02f, 0.02f, 1.f});
         e.end_color.offer({0.3f, 0.f, 0.f, 0.f});
         e.gravity.offer({0, -9.81f, 0});
       }},
      {"smoke",
       [](ParticleEffect& e) {
         // About 42 particles are alive once it settles (12 per second x 3.5 s). The zero burst
         // keeps the restart of each 5 s loop from showing as a puff.
         e.rate.offer(12);
         e.burst_count.offer(0);
         e.duration.offer(5);
         e.looping.offer(true);
         e.lifetime.offer(3.5f);
         e.lifetime_spread.offer(0.25f);
         e.speed.offer(0.8f);
         e.speed_spread.offer(0.4f);
         e.spread_angle.offer(20);
         e.radius.offer(0.3f);
         e.size.offer(0.6f);
         e.end_size.offer(3.f);
         e.start_color.offer({0.35f, 0.35f, 0.35f, 0.7f});
         e.end_color.offer({0.55f, 0.55f, 0.55f, 0.f});
         // Positive y makes the smoke speed up as it rises.
         e.gravity.offer({0, 0.3f, 0});
       }},
      {"explosion",
       [](ParticleEffect& e) {
         e.rate.offer(0);
         e.burst_count.offer(70);
         e.duration.offer(0.2f);
         e.looping.offer(false);
         e.lifetime.offer(0.9f);
         e.lifetime_spread.offer(0.4f);
         e.speed.offer(9);
         e.speed_spread.offer(0.6f);
         // A half angle of 180 degrees covers the full sphere, so the object's rotation does not
         // favour a direction.
         e.spread_angle.offer(180);
         e.radius.offer(0.5f);
         e.size.offer(1.5f);
         e.end_size.offer(4.f);
         e.start_color.offer({1.f, 0.75f, 0.3f, 1.f});
         e.end_color.offer({0.4f, 0.1f, 0.02f, 0.f});
         e.gravity.offer({0, -2.f, 0});
         e.additive.offer(true);
       }},
      {"sand",
       [](ParticleEffect& e) {
         e.rate.offer(0);
         e.burst_count.offer(30);
         e.duration.offer(0.1f);
         e.looping.offer(false);
         e.lifetime.offer(0.9f);
         e.lifetime_spread.offer(0.3f);
         e.speed.offer(3);
         e.speed_spread.offer(0.5f);
         e.spread_angle.offer(35);
         e.size.offer(0.15f);
         e.end_size.offer(0.5f);
         e.start_color.offer({0.76f, 0.66f, 0.45f, 0.9f});
         e.end_color.offer({0.8f, 0.72f, 0.55f, 0.f});
         e.gravity.offer({0, -6.f, 0});
       }},
      {"wood_splinters",
       [](ParticleEffect& e) {
         e.rate.offer(0);
         e.burst_count.offer(18);
         e.duration.offer(0.1f);
         e.looping.offer(false);
         e.lifetime.offer(1.1f);
         e.lifetime_spread.offer(0.3f);
         e.speed.offer(4);
         e.speed_spread.offer(0.5f);
         e.spread_angle.offer(50);
         e.size.offer(0.07f);
         e.end_size.offer(0.05f);
         e.start_color.offer({0.5f, 0.33f, 0.16f, 1.f});
         e.end_color.offer({0.42f, 0.28f, 0.14f, 0.f});
         e.gravity.offer({0, -9.81f, 0});
       }},
  };
  return table;
}

}  // namespace

// Looks the name up before touching anything, so an unknown name leaves both preset and the
// settings unchanged.
bool ParticleEffect::apply_preset(std::string_view name) {
  const auto& table = presets();
  auto it = table.find(name);
  if (it == table.end()) {
    std::string known;
    for (const auto& [n, _] : table) known += (known.empty() ? "" : ", ") + n;
    log::error(object().path() + ": unknown particle preset '" + std::string(name) + "' (known: " + known + ")");
    return false;
  }
  // awake() passes a view of preset.name itself, and this assignment can replace the text behind
  // it. Do not read name below this line.
  preset.name = std::string(name);
  it->second(*this);
  return true;
}

// Stores the name and nothing more; the values are filled in when awake() calls apply_preset(). An
// empty name passes and means no preset.
void read_field(const Json& j, PresetName& v, LoadContext& c) {
  std::string name = json_access::as_string(j, c);
  if (!name.empty() && !presets().count(name)) {
    std::string known;
    for (const auto& [n, _] : presets()) known += (known.empty() ? "" : ", ") + n;
    c.fail("unknown particle preset '" + name + "' (known: " + known + ")");
  }
  v.name = name;
}

std::string field_text(const PresetName& v) { return v.name; }

// Built once from the table on first use, in the map's sorted order: blood, explosion,
// muzzle_flash, sand, smoke, wood_splinters. A new table entry shows up here without further work.
const std::vector<std::string>& ParticleEffect::preset_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& [n, _] : presets()) v.push_back(n);
    return v;
  }();
  return names;
}

}  // namespace eng::render
