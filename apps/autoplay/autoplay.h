#pragma once
// The autoplay bot: plays one level of the level scene through the touch screen, as a person would.
// It taps the start button, raises the scope and sets its magnification with the round slider,
// drags a finger to aim, holds the fire button while the centre of the screen is on an enemy,
// switches to the rocket launcher for vehicles and uses a medical kit when hurt. It looks at the
// scene to choose its targets (where the soldiers and their heads are, what is in sight) but only
// ever acts through touches. The idle bot taps start and then does nothing.
//
// The shell drives it:
//   Autoplay::set_up_session(level);             // before loading the level scene
//   world.load_scene("assult_scene");
//   Autoplay bot(world, Autoplay::Mode::play, level);
//   while (!bot.finished()) { bot.before_frame(); world.step(dt); }
//   std::cout << bot.result().dump() << "\n";
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class World;
}

namespace sniper_autoplay {

class Autoplay {
 public:
  enum class Mode { play, idle };

  struct Limits {
    double game_seconds = 900;  // then the run ends as "timeout"
    long long frames = 200000;  // a backstop for a world frozen for good
  };

  Autoplay(eng::World& world, Mode mode, int level);
  Autoplay(eng::World& world, Mode mode, int level, Limits limits);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // What the level selection does before the level scene loads: the level to play (0 is the
  // weapon trial, which also selects the trial mode). A level below 0 in the constructor means the
  // one the session has chosen.
  static void set_up_session(int level);

  // Reads the scene and pushes this frame's touches; call before every World::step.
  void before_frame();
  // The level has ended (won or lost) or the time limit has passed.
  bool finished() const;
  // "outcome" ("won", "lost" or "timeout"), "level", "kills", "humvees", "helis", "tanks",
  // "head_shots", "coins" (the reward as paid into the store), "frames", "game_seconds", plus what
  // the bot did ("shots", "medic_kits_used", "weapon_switches", "health").
  nlohmann::json result() const;

  static Mode parse_mode(const std::string& s) { return s == "idle" ? Mode::idle : Mode::play; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sniper_autoplay
