/*
 * Runs a controller's state machine and turns its state into bone poses. The controller is only
 * read; what changes is kept in `values_` and `layers_`, which use the same indices as the
 * controller's parameters and layers. Calls that need them go through ensure_bound(), which
 * rebuilds both when another controller has been assigned. advance() moves the layer clocks and
 * starts transitions, then apply_pose() samples the clips at those clocks. Bones are bound
 * separately, when a pose is first needed.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/anim_system.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
  t.field("parameters", &Animator::parameters);
  // "play" is bound to the one-argument form because a member pointer to play() would not carry
  // its default arguments.
  t.op("play", &Animator::play_state);
  t.op("set_trigger", &Animator::set_trigger);
  t.op("reset_trigger", &Animator::reset_trigger);
}

ENGINE_REGISTER(Animator)

Animator* Animator::find_in(const Object& o, bool include_inactive) {
  return o.get_component_in_children<Animator>(include_inactive);
}

void Animator::on_enable() { AnimSystem::of(world()).add(*this); }

// Looks the system up without installing it, as there is nothing to leave if it doesn't exist.
// States and parameters are kept, so enabling the animator again continues where it stopped.
void Animator::on_disable() {
  if (AnimSystem* s = world().system<AnimSystem>()) s->remove(*this);
}

// insert() tells whether the key is new. Prefixes such as "p:" and "s:" keep a parameter and a
// state of the same name apart, and rebind() doesn't clear the set, so a message is not repeated
// after a change of controller.
void Animator::report_once(const std::string& key, const std::string& msg) const {
  if (reported_.insert(key).second) log::error("Animator on '" + object().path() + "': " + msg);
}

// ---- binding ----

bool Animator::ensure_bound() {
  // Clearing `bound_` as well makes a controller assigned later start afresh, even if it is the
  // same one.
  if (!controller) {
    bound_ = nullptr;
    layers_.clear();
    values_.clear();
    return false;
  }
  if (bound_ != controller.get()) rebind();
  return true;
}

// Everything restarts: parameter values, states, fades and layer weights. The defaults must be in
// `values_` before the overrides run, since those write by index.
void Animator::rebind() {
  bound_ = controller.get();
  bones_bound_ = false;
  bones_.reset(&object());
  clip_bones_.clear();
  values_.clear();
  layers_.clear();
  if (!controller) return;
  for (const auto& p : controller->parameters()) values_.push_back({p.float_value, p.int_value, p.bool_value});
  apply_parameter_overrides();
  for (const auto& def : controller->layers()) {
    Layer l;
    l.state = def.default_state;
    l.weight = def.weight;
    layers_.push_back(std::move(l));
  }
}

// Needs a bound controller. `clip_bones_` is filled in clip order because sample_state() looks it
// up by clip index. A missing bone is reported and the binding goes on.
void Animator::ensure_bones() {
  if (bones_bound_) return;
  bones_bound_ = true;
  bones_.reset(&object());
  clip_bones_.clear();
  for (const auto& clip : controller->clips()) clip_bones_.push_back(bones_.bind(*clip));
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_.missing(static_cast<int>(i)))
      report_once("bone:" + bones_.path(static_cast<int>(i)),
                  "no bone object '" + bones_.path(static_cast<int>(i)) + "' for controller '" + controller->id() + "'");
}

// A bad entry is reported and skipped, which leaves the controller's default in place.
void Animator::apply_parameter_overrides() {
  if (parameters.is_null()) return;
  if (!parameters.is_object()) {
    report_once("parameters", "\"parameters\" must be an object of name: value");
    return;
  }
  for (auto it = parameters.begin(); it != parameters.end(); ++it) {
    int i = controller->find_parameter(it.key());
    if (i < 0) {
      report_once("p:" + it.key(), "\"parameters\" names '" + it.key() + "', which the controller does not have");
      continue;
    }
    const AnimatorParameter& p = controller->parameters()[i];
    const Json& v = *it;
    bool ok = true;
    switch (p.type) {
      case ParamType::Bool:
      case ParamType::Trigger:
        ok = v.is_boolean();
        if (ok) values_[i].b = v.get<bool>();
        break;
      case ParamType::Float:
        // A float parameter also takes a whole number such as 1, while an int parameter refuses
        // 1.5 and even 1.0.
        ok = v.is_number();
        if (ok) values_[i].f = v.get<float>();
        break;
      case ParamType::Int:
        ok = v.is_number_integer();
        if (ok) values_[i].i = v.get<int>();
        break;
    }
    if (!ok)
      report_once("t:" + it.key(), "\"parameters\": '" + it.key() + "' needs a " + param_type_name(p.type) + " value");
  }
}

// ---- parameters ----

int Animator::param(std::string_view name, ParamType want, const char* what) const {
  // Getters may be the first call after a controller is set, so binding has to happen in const
  // methods too. On failure the result is -1, which setters ignore and getters turn into false or
  // 0.
  if (!const_cast<Animator*>(this)->ensure_bound()) {
    report_once("controller", "no controller (asked for parameter '" + std::string(name) + "')");
    return -1;
  }
  int i = controller->find_parameter(name);
  if (i < 0) {
    report_once("p:" + std::string(name), std::string("no parameter '") + std::string(name) + "' (" + what + ")");
    return -1;
  }
  ParamType t = controller->parameters()[i].type;
  // A trigger can be read with get_bool but not written with set_bool; both ask for Bool, so
  // `what` tells them apart.
  bool ok = t == want || (want == ParamType::Bool && t == ParamType::Trigger && std::string_view(what) == "get_bool");
  if (!ok) {
    report_once("t:" + std::string(name), std::string("parameter '") + std::string(name) + "' is a " +
                                               param_type_name(t) + ", not a " + param_type_name(want) + " (" + what + ")");
    return -1;
  }
  return i;
}

void Animator::set_bool(std::string_view name, bool v) {
  if (int i = param(name, ParamType::Bool, "set_bool"); i >= 0) values_[i].b = v;
}
bool Animator::get_bool(std::string_view name) const {
  int i = param(name, ParamType::Bool, "get_bool");
  return i >= 0 && values_[i].b;
}
void Animator::set_float(std::string_view name, float v) {
  if (int i = param(name, ParamType::Float, "set_float"); i >= 0) values_[i].f = v;
}
float Animator::get_float(std::string_view name) const {
  int i = param(name, ParamType::Float, "get_float");
  return i >= 0 ? values_[i].f : 0.f;
}
void Animator::set_integer(std::string_view name, int v) {
  if (int i = param(name, ParamType::Int, "set_integer"); i >= 0) values_[i].i = v;
}
int Animator::get_integer(std::string_view name) const {
  int i = param(name, ParamType::Int, "get_integer");
  return i >= 0 ? values_[i].i : 0;
}
void Animator::set_trigger(std::string_view name) {
  // The trigger stays set until a transition that uses it begins or reset_trigger() clears it.
  // Setting it twice before then counts once.
  if (int i = param(name, ParamType::Trigger, "set_trigger"); i >= 0) values_[i].b = true;
}
void Animator::reset_trigger(std::string_view name) {
  if (int i = param(name, ParamType::Trigger, "reset_trigger"); i >= 0) values_[i].b = false;
}
// Asks the controller directly, so probing for a name neither binds nor logs.
bool Animator::has_parameter(std::string_view name) const { return controller && controller->find_parameter(name) >= 0; }

// ---- states ----

int Animator::layer_count() const { return controller ? static_cast<int>(controller->layers().size()) : 0; }
int Animator::layer_index(std::string_view name) const { return controller ? controller->find_layer(name) : -1; }

float Animator::layer_weight(int layer) const {
  if (!const_cast<Animator*>(this)->ensure_bound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  return layers_[layer].weight;
}

void Animator::set_layer_weight(int layer, float w) {
  if (!ensure_bound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return;
  layers_[layer].weight = std::clamp(w, 0.f, 1.f);
}

void Animator::jump(Layer& l, int state, float normalized_time) {
  l.state = state;
  // With both times equal, no exit time counts as crossed between them.
  l.time = l.prev_time = normalized_time;
  l.next = -1;
  l.from_snapshot = false;
  l.elapsed = 0;
}

void Animator::play(std::string_view state, int layer, float normalized_time) {
  if (!ensure_bound()) {
    report_once("controller", "no controller (asked to play '" + std::string(state) + "')");
    return;
  }
  const auto& defs = controller->layers();
  for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
    // A negative `layer` searches from layer 0 up and stops at the first match. An index past the
    // last layer matches nothing and ends in the report below.
    if (layer >= 0 && i != layer) continue;
    int s = defs[i].find_state(state);
    if (s < 0) continue;
    jump(layers_[i], s, normalized_time);
    return;
  }
  report_once("s:" + std::string(state), "no state '" + std::string(state) + "' to play");
}

void Animator::cross_fade(std::string_view state, float duration, int layer) {
  if (!ensure_bound()) {
    report_once("controller", "no controller (asked to fade to '" + std::string(state) + "')");
    return;
  }
  const auto& defs = controller->layers();
  for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
    if (layer >= 0 && i != layer) continue;
    int s = defs[i].find_state(state);
    if (s < 0) continue;
    // A transition built on the spot, with no conditions, so it uses up no triggers. A duration of
    // 0 or less becomes a jump.
    StateTransition t;
    t.to = s;
    t.duration = duration;
    begin_transition(i, t);
    return;
  }
  report_once("s:" + std::string(state), "no state '" + std::string(state) + "' to fade to");
}

float Animator::state_length(const AnimatorStateDef& s) const {
  const auto& clips = controller->clips();
  if (s.clip >= 0) return clips[s.clip]->length();
  if (s.motions.empty()) return 1.f;
  const ParamValue& v = values_[s.blend_parameter];
  float x = controller->parameters()[s.blend_parameter].type == ParamType::Int ? static_cast<float>(v.i) : v.f;
  const auto& m = s.motions;
  if (x <= m.front().threshold) return clips[m.front().clip]->length();
  if (x >= m.back().threshold) return clips[m.back().clip]->length();
  for (size_t k = 1; k < m.size(); ++k)
    if (x < m[k].threshold) {
      // This is the first threshold above x, so the one before is at most x and the divisor is
      // above zero, even where two thresholds are equal.
      float a = (x - m[k - 1].threshold) / (m[k].threshold - m[k - 1].threshold);
      return clips[m[k - 1].clip]->length() * (1 - a) + clips[m[k].clip]->length() * a;
    }
  // Only a NaN parameter gets here, as it fails every comparison above.
  return clips[m.back().clip]->length();
}

AnimatorStateInfo Animator::info_of(int layer, int state, float normalized_time) const {
  const AnimatorStateDef& s = controller->layers()[layer].states[state];
  AnimatorStateInfo info;
  info.name = s.name;
  info.tag = s.tag;
  info.normalized_time = normalized_time;
  info.length = state_length(s);
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::state_info(int layer) const {
  if (!const_cast<Animator*>(this)->ensure_bound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  return info_of(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo Animator::next_state_info(int layer) const {
  if (!const_cast<Animator*>(this)->ensure_bound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  const Layer& l = layers_[layer];
  if (l.next < 0) return {};
  return info_of(layer, l.next, l.next_time);
}

bool Animator::is_in_transition(int layer) const {
  if (!const_cast<Animator*>(this)->ensure_bound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  return layers_[layer].next >= 0;
}

bool Animator::is_name(std::string_view state, int layer) const {
  if (!const_cast<Animator*>(this)->ensure_bound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  return controller->layers()[layer].states[layers_[layer].state].name == state;
}

bool Animator::is_tag(std::string_view tag, int layer) const {
  if (!const_cast<Animator*>(this)->ensure_bound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  return controller->layers()[layer].states[layers_[layer].state].tag == tag;
}

// ---- advancing ----

bool Animator::conditions_hold(const StateTransition& t) const {
  // All conditions must hold; an empty list holds at once. This only tests: triggers are cleared
  // in begin_transition(), so one stays set while another condition fails.
  const auto& params = controller->parameters();
  for (const TransitionCondition& c : t.conditions) {
    const ParamValue& v = values_[c.parameter];
    float x = params[c.parameter].type == ParamType::Int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.op) {
      case ConditionOp::IsTrue:
      case ConditionOp::TriggerSet: ok = v.b; break;
      case ConditionOp::IsFalse: ok = !v.b; break;
      case ConditionOp::Greater: ok = x > c.value; break;
      case ConditionOp::Less: ok = x < c.value; break;
      // An exact comparison, which suits whole numbers; a float parameter matches only on the very
      // same value.
      case ConditionOp::Equals: ok = x == c.value; break;
      case ConditionOp::NotEquals: ok = x != c.value; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::exit_time_reached(const StateTransition& t, const Layer& l, const AnimatorStateDef& s) const {
  float e = t.exit_time;
  // True in the frame that crosses e within a loop. With e = 0.9, going from 1.85 to 1.95 takes
  // the floor from 0 to 1, so it is met; going on to 2.05 leaves it at 1, so it isn't met again
  // until 2.9.
  if (s.loop && e < 1) return std::floor(l.time - e) > std::floor(l.prev_time - e);
  return l.time >= e;
}

void Animator::begin_transition(int index, const StateTransition& t) {
  // Triggers are used up before the jump below, so an instant transition consumes them too.
  for (const TransitionCondition& c : t.conditions)
    if (c.op == ConditionOp::TriggerSet) values_[c.parameter].b = false;
  Layer& l = layers_[index];
  if (t.duration <= 0) {
    jump(l, t.to, t.offset);
    return;
  }
  if (l.next >= 0) {
    // Interrupted mid-fade: fade out of what is on screen now rather than popping.
    if (bones_bound_ && bones_.size() > 0) {
      blender_.begin(bones_.size());
      blend_layer(index);
      blender_.resolve(bones_.rest(), l.snapshot);
      l.from_snapshot = true;
    }
    // The state that was coming in becomes the one being left, and its clock goes on for
    // state_info() and exit times.
    l.state = l.next;
    l.time = l.next_time;
    l.prev_time = l.next_prev_time;
  }
  l.next = t.to;
  l.next_time = l.next_prev_time = t.offset;
  l.elapsed = 0;
  l.duration = t.duration;
}

void Animator::advance_layer(int index, float dt) {
  const AnimatorLayerDef& def = controller->layers()[index];
  Layer& l = layers_[index];
  const AnimatorStateDef& cur = def.states[l.state];
  l.prev_time = l.time;
  // Seconds become a share of the state's length: 0.1 s in a 2 s state at speed 1 adds 0.05.
  l.time += dt * cur.speed / state_length(cur);
  if (l.next >= 0) {
    const AnimatorStateDef& nxt = def.states[l.next];
    l.next_prev_time = l.next_time;
    // The incoming state plays during the fade, so it is already partly through when it becomes
    // current.
    l.next_time += dt * nxt.speed / state_length(nxt);
    l.elapsed += dt;
    if (l.elapsed >= l.duration) {
      l.state = l.next;
      l.time = l.next_time;
      l.prev_time = l.next_prev_time;
      l.next = -1;
      l.from_snapshot = false;
      return;  // the new state's transitions wait for the next frame
    }
  }
  const AnimatorStateDef& now = def.states[l.state];
  for (const StateTransition& t : def.any_state) {
    // Without this, a condition that stays true would restart the same state every frame. During a
    // fade the target is compared with the state coming in, not the one being left.
    if (!t.to_self && t.to == (l.next >= 0 ? l.next : l.state)) continue;
    if (t.has_exit_time && !exit_time_reached(t, l, now)) continue;
    if (!conditions_hold(t)) continue;
    begin_transition(index, t);
    return;
  }
  if (l.next >= 0) return;
  // The first transition that passes wins, so their order in the controller is their priority.
  for (const StateTransition& t : now.transitions) {
    if (t.has_exit_time && !exit_time_reached(t, l, now)) continue;
    if (!conditions_hold(t)) continue;
    begin_transition(index, t);
    return;
  }
}

void Animator::advance(float dt) {
  if (!ensure_bound()) return;
  float d = dt * speed;
  // A speed of 0 stops transitions along with the clocks, and set triggers wait. Negative and NaN
  // steps are refused here too.
  if (!(d > 0)) return;
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i) advance_layer(i, d);
}

// ---- poses ----

void Animator::sample_state(const AnimatorStateDef& s, float normalized_time, float w) {
  if (w <= 0) return;
  const auto& clips = controller->clips();
  if (s.clip >= 0) {
    const AnimationClip& c = *clips[s.clip];
    // Normalized time may be past 1: 2.25 in a 2 s clip is 4.5 s, which wrap_time() brings into
    // the clip by the state's wrap mode.
    c.sample(wrap_time(normalized_time * c.length(), c.length(), s.wrap), clip_bones_[s.clip], w, blender_);
    return;
  }
  if (s.motions.empty()) return;
  const ParamValue& v = values_[s.blend_parameter];
  float x = controller->parameters()[s.blend_parameter].type == ParamType::Int ? static_cast<float>(v.i) : v.f;
  const auto& m = s.motions;
  int a = 0, b = 0;
  float k = 0;
  if (x <= m.front().threshold) {
    a = b = 0;
  } else if (x >= m.back().threshold) {
    a = b = static_cast<int>(m.size()) - 1;
  } else {
    for (size_t i = 1; i < m.size(); ++i)
      if (x < m[i].threshold) {
        a = static_cast<int>(i) - 1;
        b = static_cast<int>(i);
        // The share of the upper motion: with thresholds 0 and 0.5 and a parameter of 0.125, k is
        // 0.25, so the lower one gets 0.75 of `w` and the upper 0.25.
        k = (x - m[a].threshold) / (m[b].threshold - m[a].threshold);
        break;
      }
  }
  // Every motion of a blend runs at the same normalized time, so a walk and a run stay in step.
  auto one = [&](int idx, float weight) {
    if (weight <= 0) return;
    const AnimationClip& c = *clips[m[idx].clip];
    c.sample(wrap_time(normalized_time * c.length(), c.length(), s.wrap), clip_bones_[m[idx].clip], weight, blender_);
  };
  if (a == b) {
    one(a, w);
  } else {
    one(a, w * (1 - k));
    one(b, w * k);
  }
}

void Animator::blend_layer(int index) {
  const AnimatorLayerDef& def = controller->layers()[index];
  const Layer& l = layers_[index];
  if (l.next < 0) {
    sample_state(def.states[l.state], l.time, 1);
    return;
  }
  // 0.1 s into a 0.4 s fade gives 0.25 for the incoming state and 0.75 for the outgoing one.
  float a = l.duration > 0 ? std::clamp(l.elapsed / l.duration, 0.f, 1.f) : 1.f;
  // After an interruption the outgoing side is a still pose, so only the incoming state moves.
  if (l.from_snapshot) blender_.add_pose(l.snapshot, bones_, 1 - a);
  else sample_state(def.states[l.state], l.time, 1 - a);
  sample_state(def.states[l.next], l.next_time, a);
}

// Layer 0 is resolved over the rest pose and counts in full; each later layer is laid over the
// result by its weight. The returned reference is to a member that the next call overwrites.
const std::vector<BonePose>& Animator::evaluate_pose() {
  if (!ensure_bound()) {
    pose_.clear();
    return pose_;
  }
  ensure_bones();
  size_t n = bones_.size();
  blender_.begin(n);
  blend_layer(0);
  blender_.resolve(bones_.rest(), pose_);
  for (int i = 1; i < static_cast<int>(layers_.size()); ++i) {
    float w = layers_[i].weight;
    if (w <= 0) continue;
    blender_.begin(n);
    blend_layer(i);
    // The pose built so far is the base here, so what this layer doesn't animate comes out equal
    // to it and the mix below leaves it alone.
    blender_.resolve(pose_, layer_pose_);
    for (size_t b = 0; b < n; ++b) {
      pose_[b].position = glm::mix(pose_[b].position, layer_pose_[b].position, w);
      // Rotations need slerp, since a plain mix of two quaternions would not keep unit length.
      pose_[b].rotation = glm::slerp(pose_[b].rotation, layer_pose_[b].rotation, w);
      pose_[b].scale = glm::mix(pose_[b].scale, layer_pose_[b].scale, w);
    }
  }
  return pose_;
}

void Animator::apply_pose() {
  // Without a controller the bones keep the transforms they have.
  if (!ensure_bound()) return;
  const std::vector<BonePose>& pose = evaluate_pose();
  bones_.apply(pose);
}

}  // namespace eng
