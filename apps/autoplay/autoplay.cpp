#include "apps/autoplay/autoplay.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "apps/autoplay/ad_steps.h"
#include "apps/autoplay/aim_control.h"
#include "apps/autoplay/fingers.h"
#include "apps/autoplay/scene_view.h"
#include "apps/autoplay/support_weapons.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "game/enemies/enemy_movement1.h"
#include "game/player/Gun.h"
#include "game/player/MouseLook.h"
#include "game/player/continous_clicked.h"
#include "game/session/GameManager.h"
#include "game/names.h"

namespace sniper_autoplay {

namespace {

constexpr float kMaxDragPixels = 45;        // per frame: a brisk but human finger
constexpr float kLookReach = 260;           // pixels the look finger strays from its home
constexpr float kScopeSetting = 80;         // round slider value: view angle 40 - 0.8 x zoom range
constexpr int kSliderDragFrames = 10;
constexpr double kScopeRaiseSeconds = 0.9;  // the scope's raise animation, then the slider works
constexpr float kLeadGain = 0.08f;  // riding: share of the trailing error added to the aim each frame
constexpr float kMaxLead = 4;        // degrees
constexpr double kTapCooldown = 1.2;        // between two taps of the same control
constexpr double kHeadOnlySeconds = 2.5;    // waiting for a head shot before a body shot will do
constexpr double kLostSightSeconds = 1.0;   // a target out of sight this long is given up
constexpr int kMedicBelowHealth = 45;

enum class Phase { loading, starting, raising_scope, fighting, idling, after_level, done };

// One step of the tapping hand: at most one per frame.
struct HandStep {
  enum Kind { press, move, lift } kind;
  eng::Vec2 at{0.f};
};

}  // namespace

struct Autoplay::Impl {
  Impl(eng::World& w, Mode m, int l, Limits lim)
      : world(w), mode(m), level(l), limits(lim), view(w), fingers(w) {}

  eng::World& world;
  Mode mode;
  int level;
  Limits limits;
  SceneView view;
  Fingers fingers;
  // Riding a helicopter or boat: the aim leads a target that moves across the view.
  bool riding = false;
  Angles lead;
  eng::Ref<eng::Object> lead_for;
  LookModel look;
  bool look_anchored = false;
  eng::Vec2 look_home{0.f};

  Phase phase = Phase::loading;
  std::string outcome;
  const char* pending_outcome = "";
  AdSteps ad_steps{world, fingers};
  long long frames = 0;
  double end_game_seconds = 0;
  int coins_before = 0;
  bool coins_read = false;
  int coins_paid = 0;

  std::deque<HandStep> hand;
  double last_start_tap = -100, last_zoom_tap = -100, last_switch_tap = -100, last_medic_tap = -100;
  double scope_up_since = -1;
  bool slider_set = false;

  eng::Ref<eng::Object> target;
  double target_since = 0, target_seen = 0;

  int shots = 0, medic_kits_used = 0, weapon_switches = 0;
  SupportWeapons strikes;
  const game::Gun* switch_from = nullptr;  // the weapon in hand when the switch was last tapped
  bool switching_works = true;

  double now() const { return world.time().unscaled_time; }

  // ---- the hand: taps and the scope slider ----
  void tap(eng::Vec2 at) {
    hand.push_back({HandStep::press, at});
    hand.push_back({HandStep::lift, at});
  }
  void run_hand() {
    if (hand.empty()) return;
    HandStep s = hand.front();
    bool done = false;
    switch (s.kind) {
      case HandStep::press: done = fingers.press(Finger::hand, s.at); break;
      case HandStep::move: {
        eng::Vec2 from = fingers.position(Finger::hand);
        done = fingers.move_to(Finger::hand, s.at);
        // The touch look turns with every moving finger, the slider's too: the look target moves
        // with it, and the aim corrects for that afterwards.
        if (done && look_anchored) shift_look_by(s.at - from);
        break;
      }
      case HandStep::lift: done = fingers.lift(Finger::hand); break;
    }
    if (done) hand.pop_front();
  }
  void shift_look_by(eng::Vec2 pixels) {
    float per_pixel = degrees_per_pixel(view.view_angle(), game::MouseLook::sensitivity) * look.gain();
    look.shift(pixels * per_pixel);
  }

  // ---- reading the end ----
  void check_end() {
    if (!coins_read && view.hud()) {
      coins_before = eng::prefs().get_int(game::keys::total_coins);
      coins_read = true;
    }
    if (view.mode() == 2 && (view.success_shown() || view.failure_shown())) {
      // The end brings up its ads first; the bot deals with them before it reports.
      pending_outcome = view.success_shown() ? "won" : "lost";
      fingers.lift(Finger::look);
      fingers.lift(Finger::fire);
      phase = Phase::after_level;
      return;
    }
    if (world.time().time > limits.game_seconds || frames > limits.frames) finish("timeout");
  }
  void finish(const char* how) {
    outcome = how;
    phase = Phase::done;
    end_game_seconds = world.time().time;
    if (coins_read) coins_paid = eng::saturating_sub(eng::prefs().get_int(game::keys::total_coins), coins_before);
    fingers.lift(Finger::look);
    fingers.lift(Finger::fire);
    fingers.lift(Finger::hand);
  }

  // ---- the start panel ----
  void start_level() {
    if (view.mode() == 0) {
      phase = mode == Mode::idle ? Phase::idling : Phase::raising_scope;
      return;
    }
    auto button = view.start_button();
    if (button && hand.empty() && now() - last_start_tap > kTapCooldown) {
      tap(*button);
      last_start_tap = now();
    }
  }

  // ---- the scope: raise it, then set the magnification with the round slider ----
  void raise_scope() {
    if (view.scope_up()) {
      if (scope_up_since < 0) scope_up_since = world.time().time;
      if (!slider_set && world.time().time - scope_up_since >= kScopeRaiseSeconds) {
        if (auto slider = view.scope_slider(); slider && hand.empty()) {
          // The first touch on the slider is where its travel is measured from: dragging towards
          // the bottom edge by a share of that height sets the same share of magnification.
          eng::Vec2 from = *slider;
          eng::Vec2 to{from.x, from.y * (1.f - kScopeSetting / 100.f)};
          hand.push_back({HandStep::press, from});
          for (int i = 1; i <= kSliderDragFrames; ++i)
            hand.push_back({HandStep::move, glm::mix(from, to, static_cast<float>(i) / kSliderDragFrames)});
          hand.push_back({HandStep::lift, to});
        }
        slider_set = true;  // a level without the slider fights with the scope as it is
      }
      if (slider_set && hand.empty()) phase = Phase::fighting;
      return;
    }
    scope_up_since = -1;
    press_zoom();
    // A weapon without a scope button fights without the scope.
    if (!view.zoom_button() && view.mode() == 0 && now() - last_start_tap > 2.0) phase = Phase::fighting;
  }
  void press_zoom() {
    if (auto zoom = view.zoom_button(); zoom && hand.empty() && now() - last_zoom_tap > kTapCooldown) {
      tap(*zoom);
      last_zoom_tap = now();
    }
  }

  // ---- choosing what to shoot ----
  const Target* pick_target(const std::vector<Target>& all) {
    const Target* kept = nullptr;
    for (const Target& t : all)
      if (t.root == target) kept = &t;
    double t_now = world.time().time;
    if (kept && view.in_sight(*kept)) target_seen = t_now;
    if (kept && t_now - target_seen < kLostSightSeconds) return kept;

    // The enemy in sight nearest to where the view points now, so the finger travels least.
    Angles facing = view.look_angles();
    const Target* best = nullptr;
    float best_cost = 1e9f;
    for (const Target& t : all) {
      if (!view.in_sight(t)) continue;
      Angles a = view.angles_to(t.aim_point);
      float cost = std::abs(wrap180(a.yaw - facing.yaw)) + std::abs(a.pitch - facing.pitch) + t.distance * 0.02f;
      if (cost < best_cost) best_cost = cost, best = &t;
    }
    if (!best && !all.empty()) {
      // None in sight: turn towards the nearest and wait for it to step out.
      best = &*std::min_element(all.begin(), all.end(),
                                [](const Target& a, const Target& b) { return a.distance < b.distance; });
    }
    target = best ? best->root : eng::Ref<eng::Object>();
    target_since = target_seen = t_now;
    return best;
  }

  // ---- aiming: the look finger ----
  void aim_at(const Target& t) {
    if (!fingers.is_down(Finger::look)) {
      fingers.press(Finger::look, look_home);
      return;
    }
    if (glm::length(fingers.position(Finger::look) - look_home) > kLookReach) {
      fingers.lift(Finger::look);  // pressed again at home next frame
      return;
    }
    Angles desired = view.angles_to(t.aim_point);
    if (riding) {
      // From a moving ride the view trails a target that keeps moving across it; aim ahead by
      // what it has trailed lately, so that the centre settles on the target.
      if (t.root != lead_for) lead = Angles{}, lead_for = t.root;
      Angles v = view.look_angles();
      lead.yaw = std::clamp(lead.yaw + kLeadGain * wrap180(desired.yaw - v.yaw), -kMaxLead, kMaxLead);
      lead.pitch = std::clamp(lead.pitch + kLeadGain * (desired.pitch - v.pitch), -kMaxLead, kMaxLead);
      desired.yaw += lead.yaw;
      desired.pitch += lead.pitch;
    }
    LookModel::Drag d = look.drag_towards(desired, view.view_angle(), game::MouseLook::sensitivity, kMaxDragPixels);
    fingers.move_by(Finger::look, d.pixels);
  }

  // ---- firing: the fire button, held while the centre is on an enemy ----
  void fire_control(const Target* t) {
    auto button = view.fire_button();
    auto* fire = world.find_object_of_type<game::continous_clicked>();
    auto* widget = fire ? fire->object().get_component<eng::ui::Button>() : nullptr;
    bool want = false;
    if (t && button) {
      CentreHit hit = view.centre_ray();
      bool on_enemy = hit.root && (hit.root == t->root.get() || (!t->vehicle && hit.root->compare_tag(game::tags::enemy_soldier)));
      bool patient = world.time().time - target_since > kHeadOnlySeconds;
      want = on_enemy && (hit.head || t->vehicle || !t->head || patient);
    }
    if (fingers.is_down(Finger::fire)) {
      // Let go when off target, or when the button has dropped the press (it was hidden while
      // the bolt cycled) so that the next press counts.
      if (!want || !widget || !widget->is_held()) fingers.lift(Finger::fire);
    } else if (want && fingers.press(Finger::fire, *button)) {
      shots = eng::saturating_add(shots, 1);
    }
  }

  // ---- support: rockets for vehicles, medical kits when hurt ----
  void support(const Target* t) {
    if (!hand.empty()) return;
    double n = now();
    if (view.player_health() < kMedicBelowHealth && view.medic_kits() > 0 && n - last_medic_tap > 3.0)
      if (auto medic = view.medic_button()) {
        tap(*medic);
        last_medic_tap = n;
        medic_kits_used = eng::saturating_add(medic_kits_used, 1);
        return;
      }
    // A switch that did not change the weapon in hand (the level offers only one) is not tried again.
    if (switch_from && n - last_switch_tap > kTapCooldown * 2) {
      if (view.current_gun() == switch_from) switching_works = false;
      switch_from = nullptr;
    }
    if (strikes.strike_worth_calling(view, world, n)) {
      if (auto air = strikes.strike_tap(view, n)) {
        tap(*air);
        return;
      }
      // The support buttons hide while the scope is up: lower it first. They also hide behind the
      // hint to take the rocket launcher when the first vehicle comes: take it, as the hint says.
      if (view.scope_up() && n - last_zoom_tap > kTapCooldown * 2) {
        press_zoom();
        return;
      }
      if (!view.rocket_launcher_in_hand() && !switch_from && n - last_switch_tap > kTapCooldown * 2)
        if (auto sw = view.switch_button()) {
          tap(*sw);
          last_switch_tap = n;
          switch_from = view.current_gun();
          ++weapon_switches;
          return;
        }
    }
    // Rockets for vehicles while there are rockets; without them the rifle wears a vehicle down.
    const bool want_launcher = t && t->vehicle && view.rockets_left() > 0;
    if (t && switching_works && !switch_from && n - last_switch_tap > kTapCooldown * 2)
      if (auto sw = view.switch_button(); sw && want_launcher != view.rocket_launcher_in_hand()) {
        tap(*sw);
        last_switch_tap = n;
        switch_from = view.current_gun();
        weapon_switches = eng::saturating_add(weapon_switches, 1);
        return;
      }
    // The scope drops for every reload; raise it again.
    if (!view.rocket_launcher_in_hand() && !view.scope_up()) press_zoom();
  }

  void fight() {
    std::vector<Target> all = view.targets();
    const Target* t = pick_target(all);
    if (t) aim_at(*t);
    else fingers.lift(Finger::look);
    fire_control(t);
    support(t);
  }

  void choose_look_home() {
    eng::Vec2 s = view.screen_size();
    const eng::Vec2 candidates[] = {{0.62f, 0.58f}, {0.38f, 0.58f}, {0.62f, 0.75f}, {0.38f, 0.75f}, {0.5f, 0.8f}};
    look_home = s * candidates[0];
    for (eng::Vec2 c : candidates)
      if (view.free_of_controls(s * c)) {
        look_home = s * c;
        return;
      }
  }

  void anchor_look() {
    if (look_anchored || !view.look_object() || view.mode() != 0) return;
    riding = !view.ride().empty();
    look.anchor(view.look_angles());
    float a, b, c, d;
    if (view.look_limits(a, b, c, d)) look.set_limits(a, b, c, d);
    choose_look_home();
    look_anchored = true;
  }

  void step() {
    ++frames;
    strikes.observe();
    fingers.begin_frame();
    if (phase == Phase::done) return;
    if (phase == Phase::after_level) {
      if (hand.empty() && ad_steps.step()) finish(pending_outcome);
      return;
    }
    check_end();
    if (phase == Phase::done || phase == Phase::after_level) return;
    if (hand.empty() && ad_steps.clear_overlays()) return;  // an ad covers the screen: close it first
    if (look_anchored) look.observe(view.look_angles(), world.time().time_scale, world.time().delta_time);
    run_hand();
    switch (phase) {
      case Phase::loading:
        if (view.hud() && (view.start_button() || view.mode() == 0)) phase = Phase::starting;
        break;
      case Phase::starting:
        start_level();
        break;
      case Phase::raising_scope:
        anchor_look();
        raise_scope();
        break;
      case Phase::fighting:
        anchor_look();
        fight();
        break;
      case Phase::idling:
      case Phase::after_level:
      case Phase::done:
        break;
    }
  }
};

Autoplay::Autoplay(eng::World& world, Mode mode, int level) : Autoplay(world, mode, level, Limits{}) {}

Autoplay::Autoplay(eng::World& world, Mode mode, int level, Limits limits)
    : impl_(std::make_unique<Impl>(world, mode, level, limits)) {}

Autoplay::~Autoplay() = default;

void Autoplay::set_up_session(int level) {
  game::GameManager::level_no = level;
  game::GameManager::game_mode = level == 0 ? 0 : 1;
}

void Autoplay::before_frame() { impl_->step(); }

bool Autoplay::finished() const { return impl_->phase == Phase::done; }

nlohmann::json Autoplay::result() const {
  const Impl& i = *impl_;
  nlohmann::json j;
  j["outcome"] = i.outcome.empty() ? "playing" : i.outcome;
  // Without a level of its own the bot plays the one the session chose (the furthest unlocked).
  j["level"] = i.level >= 0 ? i.level : game::GameManager::level_no;
  j["kills"] = game::GameManager::soldier_killed;
  j["humvees"] = game::GameManager::humvee_destroyed;
  j["helis"] = game::GameManager::heli_destroyed;
  j["tanks"] = game::GameManager::tank_destroyed;
  j["head_shots"] = game::Gun::head_shot_count;
  j["coins"] = i.coins_paid;
  j["frames"] = i.frames;
  j["game_seconds"] = i.phase == Phase::done ? i.end_game_seconds : i.world.time().time;
  j["shots"] = i.shots;
  j["medic_kits_used"] = i.medic_kits_used;
  j["weapon_switches"] = i.weapon_switches;
  j["air_strikes"] = i.strikes.strikes_called();
  j["kill_cameras"] = i.strikes.kill_cameras();
  j["health"] = i.view.player_health();
  j["ads"] = i.ad_steps.result();
  if (std::string ride = i.view.ride(); !ride.empty()) j["ride"] = ride;
  j["cover_moves"] = game::enemy_movement1::cover_moves;
  const auto* nav = i.world.system<eng::NavSystem>();
  j["nav_walked_m"] = nav ? std::round(nav->walked_distance() * 10) / 10 : 0.0;
  return j;
}

}  // namespace sniper_autoplay
