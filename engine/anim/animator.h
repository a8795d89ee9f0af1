#pragma once
// Animator: plays an AnimatorController's state machine on the bone objects below its object.
//
//   auto* anim = eng::Animator::find_in(soldier);       // first animator in the object's tree
//   anim->set_bool("running", true);
//   if (anim->state_info().is_name("shooting_state")) ...
//   anim->speed = 0;                                     // freezes it (golden-bullet slow motion)
//   anim->set_enabled(false);                            // stops it; the pose stays (ragdoll takes over)
//
// Each frame (AnimSystem, frame step 6) every layer advances by the scaled frame time times `speed`
// times the state's speed, then looks for a transition: "any state" transitions first, then the
// current state's, at most one per layer per frame. While a cross-fade runs only "any state"
// transitions can interrupt it (the fade then starts from the pose on screen). During a fade
// state_info() still describes the state being left and next_state_info() the one coming in; the
// new state becomes current when the fade is over.
//
// A state that has just become current is never left in the same frame: its transitions are
// checked from the next frame on, after the game's update() has seen it. So a game that clears a
// bool when it notices a state has ended (shooting_state, look-arounds) never re-enters that state
// by accident.
//
// Normalized time runs from 0 at a state's start to 1 at the end of one play-through and keeps
// counting past 1 (its whole part is the loop count; a state that does not loop holds its last
// frame). Exit times of looping states below 1 are met once per loop; others once reached.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/anim/pose.h"
#include "engine/core/component.h"

namespace eng {

struct AnimatorStateInfo {
  std::string name;  // empty when there is no such state (no controller, no transition)
  std::string tag;
  float normalized_time = 0;
  float length = 0;  // seconds of one play-through at speed 1
  bool loop = false;
  bool is_name(std::string_view n) const { return !name.empty() && name == n; }
  bool is_tag(std::string_view t) const { return !name.empty() && tag == t; }
};

class Animator : public Component {
  ENGINE_COMPONENT(Animator)
 public:
  // ---- fields (scene files) ----
  std::shared_ptr<const AnimatorController> controller;
  float speed = 1;  // playback speed; 0 freezes the animator
  // Starting values that replace the controller's defaults, by parameter name:
  //   "parameters": { "mover_speed": 0.2, "crouch": false }
  Json parameters;

  Animator();
  ~Animator() override;

  // First animator on `o` or below it (hierarchy order); inactive objects are skipped unless asked.
  static Animator* find_in(const Object& o, bool include_inactive = false);

  // ---- parameters (an unknown name or a wrong type logs an error once per name) ----
  void set_bool(std::string_view name, bool v);
  bool get_bool(std::string_view name) const;
  void set_float(std::string_view name, float v);
  float get_float(std::string_view name) const;
  void set_integer(std::string_view name, int v);
  int get_integer(std::string_view name) const;
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);
  bool has_parameter(std::string_view name) const;

  // ---- states ----
  // Jumps to a state at once (no fade), on the first layer that has it unless `layer` is given.
  void play(std::string_view state, int layer = -1, float normalized_time = 0);
  void play_state(const std::string& state) { play(state); }  // named-message form
  // Fades to a state over `duration` seconds.
  void cross_fade(std::string_view state, float duration, int layer = -1);
  AnimatorStateInfo state_info(int layer = 0) const;
  AnimatorStateInfo next_state_info(int layer = 0) const;
  bool is_in_transition(int layer = 0) const;
  bool is_name(std::string_view state, int layer = 0) const;
  bool is_tag(std::string_view tag, int layer = 0) const;
  int layer_count() const;
  int layer_index(std::string_view name) const;
  float layer_weight(int layer) const;
  void set_layer_weight(int layer, float w);

  // ---- driving (the AnimSystem does this every frame; tests and tools may too) ----
  void advance(float dt);
  // Writes the current pose to the bones' local transforms (only the channels the clips animate).
  void apply_pose();
  // Blended pose of the bones (BoneSet order) as apply_pose would write it.
  const std::vector<BonePose>& evaluate_pose();
  const BoneSet& bones() {
    if (ensure_bound()) ensure_bones();
    return bones_;
  }
  // Re-resolves the bone objects and restarts the controller from its defaults.
  void rebind();

  void on_enable() override;
  void on_disable() override;

  static void describe(TypeBuilder<Animator>& t);

 private:
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Layer {
    int state = 0;
    float time = 0;        // normalized
    float prev_time = 0;   // before this frame's advance
    int next = -1;         // fading in, or -1
    float next_time = 0;
    float next_prev_time = 0;
    float elapsed = 0;
    float duration = 0;
    bool from_snapshot = false;  // an interrupted fade: the outgoing pose is `snapshot`
    std::vector<BonePose> snapshot;
    float weight = 1;
  };

  bool ensure_bound();
  void ensure_bones();
  int param(std::string_view name, ParamType want, const char* what) const;
  void report_once(const std::string& key, const std::string& msg) const;
  void apply_parameter_overrides();
  float state_length(const AnimatorStateDef& s) const;
  void advance_layer(int index, float dt);
  bool conditions_hold(const StateTransition& t) const;
  bool exit_time_reached(const StateTransition& t, const Layer& l, const AnimatorStateDef& s) const;
  void begin_transition(int index, const StateTransition& t);
  void jump(Layer& l, int state, float normalized_time);
  void sample_state(const AnimatorStateDef& s, float normalized_time, float w);
  void blend_layer(int index);
  AnimatorStateInfo info_of(int layer, int state, float normalized_time) const;

  const AnimatorController* bound_ = nullptr;
  bool bones_bound_ = false;  // bones are resolved at the first pose, once the rig is complete
  BoneSet bones_;
  std::vector<std::vector<int>> clip_bones_;  // per controller clip
  std::vector<ParamValue> values_;
  std::vector<Layer> layers_;
  PoseBlender blender_;
  std::vector<BonePose> layer_pose_;
  std::vector<BonePose> pose_;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace eng
