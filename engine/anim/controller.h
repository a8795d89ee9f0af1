#pragma once
// AnimatorController: parameters and layers of states with transitions, loaded from JSON by id
// ("anim/soldier.controller" is the file anim/soldier.controller.json).
//
//   { "parameters": [ { "name": "running", "type": "bool", "default": false },
//                     { "name": "mover_speed", "type": "float", "default": 0 },
//                     { "name": "death", "type": "trigger" } ],
//     "layers": [ {
//       "name": "base", "weight": 1, "default_state": "stand_state",
//       "any_state": [ { "to": "death_state", "conditions": [["died", "true"]], "duration": 0.15 } ],
//       "states": [
//         { "name": "stand_state", "tag": "stand_tag", "clip": "anim/soldier_stand", "speed": 1,
//           "transitions": [ { "to": "walk_state", "conditions": [["mover_speed", "greater", 0.15]],
//                              "duration": 0.2 } ] },
//         { "name": "idle_state", "loop": false,
//           "blend": { "parameter": "rand_idle", "motions": [[0, "anim/a"], [1, "anim/b"]] },
//           "transitions": [ { "to": "stand_state", "exit_time": 1, "duration": 0.2 } ] } ] } ] }
//
// A condition is [parameter, op] or [parameter, op, value]: bools take "true" / "false", floats and
// ints "greater" / "less" / "equals" / "not_equals" with a value, triggers just [name] (the trigger
// is consumed when the transition is taken). All conditions of a transition must hold; the first
// transition in file order that holds is taken. "exit_time" (normalized) additionally holds the
// transition until the state has played that far; "duration" is the cross-fade in seconds.
// A state plays one clip, a 1D blend of clips by a parameter, or nothing (an empty state lasts 1 s).
// "loop" defaults to whether the clip wraps (loop or ping_pong).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"

namespace eng {

enum class ParamType { Bool, Float, Int, Trigger };
const char* param_type_name(ParamType t);

struct AnimatorParameter {
  std::string name;
  ParamType type = ParamType::Bool;
  float float_value = 0;
  int int_value = 0;
  bool bool_value = false;  // bools and triggers
};

enum class ConditionOp { IsTrue, IsFalse, Greater, Less, Equals, NotEquals, TriggerSet };

struct TransitionCondition {
  int parameter = -1;
  ConditionOp op = ConditionOp::IsTrue;
  float value = 0;
};

struct StateTransition {
  int to = -1;
  std::vector<TransitionCondition> conditions;
  bool has_exit_time = false;
  float exit_time = 0;     // normalized
  float duration = 0.1f;   // seconds of cross-fade
  float offset = 0;        // normalized start time in the destination
  bool to_self = false;    // any-state transitions only: may restart the state it leads to
};

struct BlendMotion {
  float threshold = 0;
  int clip = -1;  // index into AnimatorController::clips()
};

struct AnimatorStateDef {
  std::string name;
  std::string tag;
  float speed = 1;
  bool loop = false;
  WrapMode wrap = WrapMode::Clamp;  // how the motion's clips are sampled
  int clip = -1;                     // single clip, or -1
  int blend_parameter = -1;          // 1D blend by this parameter, when motions is not empty
  std::vector<BlendMotion> motions;  // sorted by threshold
  std::vector<StateTransition> transitions;
};

struct AnimatorLayerDef {
  std::string name;
  float weight = 1;
  int default_state = 0;
  std::vector<AnimatorStateDef> states;
  std::vector<StateTransition> any_state;
  int find_state(std::string_view name) const;
};

class AnimatorController {
 public:
  static std::shared_ptr<const AnimatorController> load_asset(AssetDb& db, const std::string& id);
  // Clips named by the document are loaded through `db`; `file` names the document in messages.
  static std::shared_ptr<const AnimatorController> from_json(AssetDb& db, const Json& doc, const std::string& id,
                                                             const std::string& file);

  const std::string& id() const { return id_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  int find_parameter(std::string_view name) const;
  const std::vector<AnimatorLayerDef>& layers() const { return layers_; }
  int find_layer(std::string_view name) const;
  const std::vector<std::shared_ptr<const AnimationClip>>& clips() const { return clips_; }

 private:
  friend class ControllerReader;
  std::string id_;
  std::vector<AnimatorParameter> parameters_;
  std::map<std::string, int, std::less<>> parameter_index_;
  std::vector<AnimatorLayerDef> layers_;
  std::vector<std::shared_ptr<const AnimationClip>> clips_;
};

}  // namespace eng
