/*
 * Builds an AnimatorController from JSON and turns the names in it into indices of parameters,
 * states and clips. ControllerReader fills an object that from_json creates and hands out as
 * const. Parameters are read before layers, and within a layer all state names are registered
 * before state bodies and transitions, so a reference can be checked and resolved the moment it is
 * met. Problems go to JsonCheck::fail, and the code after such a call relies on it not returning.
 * The find functions give -1 for an unknown name, which the reader turns into an error.
 */
#include "engine/anim/controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/internal/json_check.h"

namespace eng {

// The spellings match those read_parameter accepts for "type", so an error shows the word the
// document uses. The final return covers a value outside the enum.
const char* param_type_name(ParamType t) {
  switch (t) {
    case ParamType::Bool: return "bool";
    case ParamType::Float: return "float";
    case ParamType::Int: return "int";
    case ParamType::Trigger: return "trigger";
  }
  return "bool";
}

// Positions follow the document's order. Transitions and default_state store these indices, so
// reordering states after loading would redirect them.
int AnimatorLayerDef::find_state(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::find_parameter(std::string_view name) const {
  auto it = parameter_index_.find(name);
  return it == parameter_index_.end() ? -1 : it->second;
}

// If two layers share a name, the first one is returned.
int AnimatorController::find_layer(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Reads one controller document, checking every reference as it goes.
class ControllerReader {
 public:
  // Holds db and out by reference, so both must outlive the reader; from_json uses it as a
  // temporary for a single read().
  ControllerReader(AssetDb& db, AnimatorController& out, const std::string& file) : db_(db), out_(out), c_(file) {}

  void read(const Json& doc) {
    c_.object(doc);
    c_.only_keys(doc, {"parameters", "layers"});
    // Looked up by key, so "parameters" may stand after "layers" in the document and is still read
    // first.
    if (const Json* p = c_.find(doc, "parameters")) {
      auto s = c_.at("parameters");
      c_.array(*p);
      for (size_t i = 0; i < p->size(); ++i) read_parameter((*p)[i], i);
    }
    const Json& layers = c_.require(doc, "layers");
    auto s = c_.at("layers");
    c_.array(layers);
    if (layers.empty()) c_.fail("a controller needs at least one layer");
    for (size_t i = 0; i < layers.size(); ++i) read_layer(layers[i], i);
  }

 private:
  // Runs before j has been checked, so it tests for an object and a string name itself. A second
  // layer named "arms" gives "layers[1] 'arms'".
  static std::string label(const char* array, size_t i, const Json& j) {
    std::string s = std::string(array) + "[" + std::to_string(i) + "]";
    if (j.is_object() && j.contains("name") && j["name"].is_string()) s += " '" + j["name"].get<std::string>() + "'";
    return s;
  }

  void read_parameter(const Json& j, size_t i) {
    auto s = c_.at(label("parameters", i, j));
    c_.object(j);
    c_.only_keys(j, {"name", "type", "default"});
    AnimatorParameter p;
    {
      auto n = c_.at("name");
      p.name = c_.string(c_.require(j, "name"));
      if (p.name.empty()) c_.fail("must not be empty");
      // Without this test the later parameter would take over the name in the index map and the
      // earlier one could no longer be found.
      if (out_.parameter_index_.count(p.name)) c_.fail("a second parameter named '" + p.name + "'");
    }
    std::string type;
    {
      auto t = c_.at("type");
      type = c_.string(c_.require(j, "type"));
      if (type == "bool") p.type = ParamType::Bool;
      else if (type == "float") p.type = ParamType::Float;
      else if (type == "int") p.type = ParamType::Int;
      else if (type == "trigger") p.type = ParamType::Trigger;
      else c_.fail("unknown parameter type '" + type + "' (bool, float, int or trigger)");
    }
    if (const Json* d = c_.find(j, "default")) {
      auto ds = c_.at("default");
      // The type has to be known by now, as it decides how the default is read and which value
      // field receives it. The other fields keep their initial values.
      switch (p.type) {
        case ParamType::Bool: p.bool_value = c_.boolean(*d); break;
        case ParamType::Float: p.float_value = c_.number(*d); break;
        case ParamType::Int: p.int_value = c_.integer(*d); break;
        case ParamType::Trigger: c_.fail("a trigger has no default (it starts unset)");
      }
    }
    // The size before push_back is the new parameter's index. The name serves as the map key here,
    // before p is moved away on the next line.
    out_.parameter_index_[p.name] = static_cast<int>(out_.parameters_.size());
    out_.parameters_.push_back(std::move(p));
  }

  // Returns the index of the clip with this id and loads it only on first use, so states and
  // motions that name the same clip share one entry.
  int clip(const std::string& id) {
    for (size_t i = 0; i < out_.clips_.size(); ++i)
      if (out_.clips_[i]->id() == id) return static_cast<int>(i);
    std::shared_ptr<const AnimationClip> clip;
    // A load failure is reported again through c_, so that the message carries this document's
    // context along with the clip's own error.
    try {
      clip = db_.load<AnimationClip>(id);
    } catch (const LoadError& e) {
      c_.fail("clip '" + id + "': " + e.what());
    }
    out_.clips_.push_back(std::move(clip));
    return static_cast<int>(out_.clips_.size() - 1);
  }

  void read_layer(const Json& j, size_t i) {
    auto s = c_.at(label("layers", i, j));
    c_.object(j);
    c_.only_keys(j, {"name", "weight", "default_state", "states", "any_state"});
    AnimatorLayerDef layer;
    // Unnamed layers are called "base" at index 0, then "layer 1", "layer 2" and so on.
    layer.name = c_.string_or(j, "name", i == 0 ? "base" : "layer " + std::to_string(i));
    layer.weight = c_.number_or(j, "weight", 1);
    if (layer.weight < 0 || layer.weight > 1) {
      auto w = c_.at("weight");
      c_.fail("must be between 0 and 1");
    }
    const Json& states = c_.require(j, "states");
    {
      auto ss = c_.at("states");
      c_.array(states);
      if (states.empty()) c_.fail("a layer needs at least one state");
      // Names first: transitions may point forward.
      for (size_t k = 0; k < states.size(); ++k) {
        auto st = c_.at(label("states", k, states[k]));
        c_.object(states[k]);
        AnimatorStateDef def;
        auto ns = c_.at("name");
        def.name = c_.string(c_.require(states[k], "name"));
        if (def.name.empty()) c_.fail("must not be empty");
        // Compares with the names registered so far; the new state is added afterwards, so it
        // cannot match itself.
        if (layer.find_state(def.name) >= 0) c_.fail("a second state named '" + def.name + "'");
        layer.states.push_back(std::move(def));
      }
      // Index k means the same state in the JSON array and in layer.states. The vector no longer
      // grows here, so read_state can hold a reference into it.
      for (size_t k = 0; k < states.size(); ++k) read_state(states[k], k, layer);
    }
    if (const Json* d = c_.find(j, "default_state")) {
      auto ds = c_.at("default_state");
      std::string name = c_.string(*d);
      // Possible only after the states are registered. Without the key, the layer keeps the
      // initial value of default_state.
      layer.default_state = layer.find_state(name);
      if (layer.default_state < 0) c_.fail("no state named '" + name + "'");
    }
    if (const Json* any = c_.find(j, "any_state")) {
      auto as = c_.at("any_state");
      c_.array(*any);
      // The flag lets these transitions carry "to_self", which the ones inside a state may not.
      for (size_t k = 0; k < any->size(); ++k) layer.any_state.push_back(read_transition((*any)[k], k, layer, true));
    }
    out_.layers_.push_back(std::move(layer));
  }

  void read_state(const Json& j, size_t k, AnimatorLayerDef& layer) {
    auto s = c_.at(label("states", k, j));
    // The first pass over the states has already checked that j is an object.
    c_.only_keys(j, {"name", "tag", "clip", "blend", "speed", "loop", "transitions"});
    AnimatorStateDef& def = layer.states[k];
    def.tag = c_.string_or(j, "tag", "");
    def.speed = c_.number_or(j, "speed", 1);
    if (def.speed < 0) {
      auto sp = c_.at("speed");
      c_.fail("must not be negative");
    }
    const Json* clip_j = c_.find(j, "clip");
    const Json* blend_j = c_.find(j, "blend");
    if (clip_j && blend_j) c_.fail("a state has either \"clip\" or \"blend\", not both");
    // A state with neither clip nor blend keeps Clamp and so does not loop unless "loop" says so.
    WrapMode clip_wrap = WrapMode::Clamp;
    if (clip_j) {
      auto cs = c_.at("clip");
      def.clip = clip(c_.string(*clip_j));
      clip_wrap = out_.clips_[def.clip]->wrap_mode();
    }
    if (blend_j) {
      auto bs = c_.at("blend");
      c_.object(*blend_j);
      c_.only_keys(*blend_j, {"parameter", "motions"});
      {
        auto ps = c_.at("parameter");
        std::string name = c_.string(c_.require(*blend_j, "parameter"));
        def.blend_parameter = out_.find_parameter(name);
        if (def.blend_parameter < 0) c_.fail("unknown parameter '" + name + "'");
        // Motions are placed along a number line by their thresholds, so a bool or trigger cannot
        // drive them.
        ParamType t = out_.parameters_[def.blend_parameter].type;
        if (t != ParamType::Float && t != ParamType::Int) c_.fail("a blend needs a float or int parameter");
      }
      const Json& motions = c_.require(*blend_j, "motions");
      auto ms = c_.at("motions");
      c_.array(motions);
      if (motions.empty()) c_.fail("a blend needs at least one motion");
      for (size_t m = 0; m < motions.size(); ++m) {
        auto one = c_.at("motion " + std::to_string(m));
        const Json& mj = c_.array(motions[m]);
        if (mj.size() != 2) c_.fail("expected [threshold, clip id]");
        BlendMotion bm;
        bm.threshold = c_.number(mj[0]);
        // Equal thresholds fail too, so neighbouring motions have a gap above zero between them:
        // 0, 1.5, 4 passes and 0, 1.5, 1.5 does not. The first motion has nothing to compare with.
        if (!def.motions.empty() && !(bm.threshold > def.motions.back().threshold))
          c_.fail("thresholds must increase");
        bm.clip = clip(c_.string(mj[1]));
        def.motions.push_back(bm);
      }
      // The first motion's clip sets the wrap mode for the whole blend; those of the other motions
      // are not consulted.
      clip_wrap = out_.clips_[def.motions.front().clip]->wrap_mode();
    }
    bool clip_loops = clip_wrap == WrapMode::Loop || clip_wrap == WrapMode::PingPong;
    // An explicit "loop" overrides the clip. A once clip with "loop": true becomes Loop, a loop
    // clip with "loop": false becomes Clamp, and a ping-pong clip stays PingPong unless looping is
    // switched off. Once is therefore never stored in a state.
    def.loop = c_.boolean_or(j, "loop", clip_loops);
    if (!def.loop) def.wrap = WrapMode::Clamp;
    else def.wrap = clip_wrap == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop;
    if (const Json* tr = c_.find(j, "transitions")) {
      auto ts = c_.at("transitions");
      c_.array(*tr);
      for (size_t t = 0; t < tr->size(); ++t) def.transitions.push_back(read_transition((*tr)[t], t, layer, false));
    }
  }

  StateTransition read_transition(const Json& j, size_t i, const AnimatorLayerDef& layer, bool any_state) {
    std::string lab = "transitions[" + std::to_string(i) + "]";
    if (j.is_object() && j.contains("to") && j["to"].is_string()) lab += " to '" + j["to"].get<std::string>() + "'";
    auto s = c_.at(lab);
    c_.object(j);
    // An ordinary transition lists no "to_self" among its keys, so the read further down gives
    // false for it.
    if (any_state) c_.only_keys(j, {"to", "conditions", "exit_time", "duration", "offset", "to_self"});
    else c_.only_keys(j, {"to", "conditions", "exit_time", "duration", "offset"});
    StateTransition t;
    {
      auto ts = c_.at("to");
      std::string to = c_.string(c_.require(j, "to"));
      // Searches this layer alone, so a transition cannot lead to a state in another one. Pointing
      // forward works because all names are registered by now.
      t.to = layer.find_state(to);
      if (t.to < 0) c_.fail("no state named '" + to + "' in this layer");
    }
    if (const Json* e = c_.find(j, "exit_time")) {
      auto es = c_.at("exit_time");
      // A separate flag marks the key as present, because 0 is itself an accepted exit time.
      t.has_exit_time = true;
      t.exit_time = c_.number(*e);
      if (t.exit_time < 0) c_.fail("must not be negative");
    }
    t.duration = c_.number_or(j, "duration", 0.1f);
    if (t.duration < 0) {
      auto ds = c_.at("duration");
      c_.fail("must not be negative");
    }
    t.offset = c_.number_or(j, "offset", 0);
    if (t.offset < 0) {
      auto os = c_.at("offset");
      c_.fail("must not be negative");
    }
    t.to_self = c_.boolean_or(j, "to_self", false);
    if (const Json* conds = c_.find(j, "conditions")) {
      auto cs = c_.at("conditions");
      c_.array(*conds);
      for (size_t k = 0; k < conds->size(); ++k) t.conditions.push_back(read_condition((*conds)[k], k));
    }
    // An empty "conditions" array counts as none, so it needs an exit_time just as a missing one
    // does.
    if (t.conditions.empty() && !t.has_exit_time)
      c_.fail("a transition needs conditions or an exit_time (it would fire on every frame)");
    return t;
  }

  TransitionCondition read_condition(const Json& j, size_t k) {
    auto s = c_.at("condition " + std::to_string(k));
    c_.array(j);
    if (j.empty() || j.size() > 3) c_.fail("expected [parameter, op] or [parameter, op, value]");
    TransitionCondition cond;
    std::string name = c_.string(j[0]);
    cond.parameter = out_.find_parameter(name);
    if (cond.parameter < 0) c_.fail("unknown parameter '" + name + "'");
    ParamType type = out_.parameters_[cond.parameter].type;
    // A missing op becomes an empty string, which only a trigger accepts: ["fire"] and ["fire",
    // "set"] mean the same for a trigger, while a bool or number fails on it below.
    std::string op = j.size() > 1 ? c_.string(j[1]) : "";
    // Ties the array size to the op: a number test needs exactly three elements, while bool and
    // trigger tests refuse a third. For example, ["speed", "greater"] fails for the missing value.
    auto need_value = [&](bool need) {
      if (need && j.size() != 3) c_.fail("'" + op + "' needs a value");
      if (!need && j.size() == 3) c_.fail("'" + op + "' takes no value");
    };
    // The parameter's declared type decides which ops are valid, so the same word can be accepted
    // for one parameter and refused for another.
    switch (type) {
      case ParamType::Bool:
        if (op == "true") cond.op = ConditionOp::IsTrue;
        else if (op == "false") cond.op = ConditionOp::IsFalse;
        else c_.fail("bool '" + name + "' is tested with \"true\" or \"false\", not '" + op + "'");
        need_value(false);
        break;
      case ParamType::Trigger:
        if (!op.empty() && op != "set") c_.fail("trigger '" + name + "' takes no op (or \"set\"), not '" + op + "'");
        cond.op = ConditionOp::TriggerSet;
        need_value(false);
        break;
      case ParamType::Float:
      case ParamType::Int:
        if (op == "greater") cond.op = ConditionOp::Greater;
        else if (op == "less") cond.op = ConditionOp::Less;
        else if (op == "equals") cond.op = ConditionOp::Equals;
        else if (op == "not_equals") cond.op = ConditionOp::NotEquals;
        else c_.fail(std::string(param_type_name(type)) + " '" + name + "' is tested with greater, less, equals or not_equals, not '" + op + "'");
        // Must run before the next line, because j[2] does not exist in a two-element condition.
        need_value(true);
        // An int goes through integer() but is stored as a float, so one field serves both types.
        // A float holds whole numbers exactly up to 16777216.
        cond.value = type == ParamType::Int ? static_cast<float>(c_.integer(j[2])) : c_.number(j[2]);
        break;
    }
    return cond;
  }

  AssetDb& db_;
  AnimatorController& out_;
  anim_io::JsonCheck c_;
};

std::shared_ptr<const AnimatorController> AnimatorController::load_asset(AssetDb& db, const std::string& id) {
  // Held in a local for the whole call, because from_json takes the document by reference.
  std::shared_ptr<const Json> doc = db.json(id);
  return from_json(db, *doc, id, db.path_of(id).string());
}

std::shared_ptr<const AnimatorController> AnimatorController::from_json(AssetDb& db, const Json& doc,
                                                                        const std::string& id, const std::string& file) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->id_ = id;
  // If read() throws, ctl is released on the way out and the caller never receives a half-filled
  // controller.
  ControllerReader(db, *ctl, file).read(doc);
  return ctl;
}

}  // namespace eng
