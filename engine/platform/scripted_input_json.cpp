// Reading input scripts from JSON. Every mistake is reported with the script's name and the step
// number; nothing of a bad script is kept.
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/platform/scripted_input.h"

namespace eng {
namespace {

using nlohmann::json;

// Carries the script name and current step into each error message. The checks throw through fail
// instead of returning a status, so callers use the results directly.
class Reader {
 public:
  explicit Reader(std::string what) : what_(std::move(what)) {}
  [[noreturn]] void fail(const std::string& msg) const {
    throw InputScriptError("input script " + what_ + (step_ >= 0 ? ": step " + std::to_string(step_) : "") + ": " +
                           msg);
  }
  void set_step(int s) { step_ = s; }

  double number(const json& j, const char* name) const {
    if (!j.is_number()) fail(std::string("'") + name + "' must be a number");
    double v = j.get<double>();
    // NaN differs from itself, which the first test catches; the bounds keep the later narrowing
    // to float finite.
    if (!(v == v) || v > 1e9 || v < -1e9) fail(std::string("'") + name + "' is out of range");
    return v;
  }
  int integer(const json& j, const char* name, int lo, int hi) const {
    if (!j.is_number()) fail(std::string("'") + name + "' must be a whole number");
    // Read as double so that 10.0 passes as 10 while 2.5 is refused. The range test must come
    // before the cast, since converting a double that int cannot hold is undefined.
    double v = j.get<double>();
    if (!(std::fabs(v) < 1e15) || v != std::floor(v)) fail(std::string("'") + name + "' must be a whole number");
    if (v < lo || v > hi)
      fail(std::string("'") + name + "' must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(v);
  }
  Vec2 point(const json& j, const char* name) const {
    if (!j.is_array() || j.size() != 2) fail(std::string("'") + name + "' must be [x, y]");
    return Vec2(static_cast<float>(number(j[0], name)), static_cast<float>(number(j[1], name)));
  }

 private:
  std::string what_;
  // Stays -1 until the first step is reached; until then messages leave out the step part.
  int step_ = -1;
};

bool is_one_of(const std::string& k, std::initializer_list<const char*> keys) {
  for (const char* s : keys)
    if (k == s) return true;
  return false;
}

}  // namespace

// Checks the document and replays each step through the ordinary builder calls on a copy, which
// replaces this object only at the end. The copy starts with the present cursor, steps and polling
// progress, so a second script continues after the first.
void ScriptedInput::load_json(std::string_view text, const std::string& what) {
  Reader r(what);
  // The last argument turns parse exceptions off: bad text gives a discarded value, which is then
  // reported as InputScriptError like other mistakes.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) r.fail("not valid JSON");
  if (!doc.is_object()) r.fail("the script must be a JSON object");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (!is_one_of(it.key(), {"screen", "steps", "comment"})) r.fail("unknown key '" + it.key() + "'");

  // Build into a copy so a failure leaves this script as it was.
  ScriptedInput out = *this;
  if (auto it = doc.find("screen"); it != doc.end()) {
    if (!it->is_array() || it->size() != 2) r.fail("'screen' must be [width, height]");
    // Placed at the cursor as it stands before the first step, and the cursor does not move.
    out.screen(r.integer((*it)[0], "screen", 1, 16384), r.integer((*it)[1], "screen", 1, 16384));
  }
  auto steps = doc.find("steps");
  if (steps == doc.end() || !steps->is_array()) r.fail("a script needs a \"steps\" array");

  const int kMaxFinger = 31, kMaxFrames = 1000000;
  // A few bytes of JSON must not become gigabytes of events or run the frame counts past int.
  const size_t kMaxEvents = 100000;
  // Call before the builder call, so that an oversized step is refused before its events are
  // allocated. The count includes steps the script held before this load.
  auto room = [&](long long events) {
    if (static_cast<long long>(out.steps_.size()) + events > static_cast<long long>(kMaxEvents))
      r.fail("the script has more than " + std::to_string(kMaxEvents) + " events");
  };
  int index = 0;
  for (const json& s : *steps) {
    // Tested before set_step, so the message names the previous step, the one that went too far.
    // One step adds at most kMaxFrames + 2, so testing between steps keeps the offset far below
    // the int limit. Two waits of 1000000 reach 2000000 and are refused; one alone passes.
    if (out.cursor_.offset > kMaxFrames)
      r.fail("the script runs more than " + std::to_string(kMaxFrames) + " frames past its last frame or time");
    r.set_step(index++);
    if (!s.is_object()) r.fail("a step must be an object");
    for (auto it = s.begin(); it != s.end(); ++it)
      if (!is_one_of(it.key(), {"frame", "time", "finger", "frames", "tap", "drag", "hold", "touch", "position",
                                "key", "down", "wait", "hover", "comment"}))
        r.fail("unknown key '" + it.key() + "'");
    if (s.contains("frame") && s.contains("time")) r.fail("give \"frame\" or \"time\", not both");
    // The anchor is set before the action is read, so this step's events land on it. With neither
    // "frame" nor "time", the step continues from where the last one left the cursor.
    if (auto f = s.find("frame"); f != s.end()) out.at_frame(r.integer(*f, "frame", 0, kMaxFrames));
    if (auto t = s.find("time"); t != s.end()) {
      double v = r.number(*t, "time");
      if (v < 0) r.fail("'time' must not be negative");
      out.at_time(v);
    }
    int finger = 0;
    if (auto f = s.find("finger"); f != s.end()) finger = r.integer(*f, "finger", 0, kMaxFinger);
    // The default applies only when "frames" is absent; an explicit 0 is an error, not a request
    // for the default.
    auto frames = [&](int def) {
      auto f = s.find("frames");
      return f == s.end() ? def : r.integer(*f, "frames", 1, kMaxFrames);
    };

    int actions = 0;
    // Exactly one action may be present, so the order of the branches below never decides which
    // one wins.
    for (const char* a : {"tap", "drag", "hold", "touch", "key", "wait", "hover"}) actions += s.contains(a) ? 1 : 0;
    if (actions != 1) r.fail("a step needs exactly one of tap, drag, hold, touch, key, wait, hover");

    if (auto a = s.find("tap"); a != s.end()) {
      room(2);
      out.tap(r.point(*a, "tap"), finger);
    } else if (auto a = s.find("hold"); a != s.end()) {
      int n = frames(1);
      room(2);
      out.hold(r.point(*a, "hold"), n, finger);
    } else if (auto a = s.find("drag"); a != s.end()) {
      if (!a->is_object()) r.fail("'drag' must be {\"from\": [x, y], \"to\": [x, y], \"frames\": n}");
      for (auto it = a->begin(); it != a->end(); ++it)
        if (!is_one_of(it.key(), {"from", "to", "frames"})) r.fail("unknown key '" + it.key() + "' in 'drag'");
      if (!a->contains("from") || !a->contains("to")) r.fail("'drag' needs \"from\" and \"to\"");
      // A drag reads its frame count from inside its own object, unlike hold and key, which read
      // it from the step.
      int n = a->contains("frames") ? r.integer((*a)["frames"], "frames", 1, kMaxFrames) : 10;
      // One down, n moves and one up: the default of 10 frames needs room for 12 events.
      room(n + 2LL);
      out.drag(r.point((*a)["from"], "from"), r.point((*a)["to"], "to"), n, finger);
    } else if (auto a = s.find("touch"); a != s.end()) {
      if (!a->is_string()) r.fail("'touch' must be a phase name");
      std::string p = a->get<std::string>();
      // Left unset because the final else cannot return: fail is noreturn. "stationary" is refused
      // there, as it would add no event.
      TouchPhase phase;
      if (p == "began") phase = TouchPhase::Began;
      else if (p == "moved") phase = TouchPhase::Moved;
      else if (p == "ended") phase = TouchPhase::Ended;
      else if (p == "cancelled") phase = TouchPhase::Cancelled;
      else r.fail("'touch' must be began, moved, ended or cancelled, not '" + p + "'");
      auto pos = s.find("position");
      if (pos == s.end()) r.fail("a touch step needs a \"position\"");
      room(1);
      out.touch(finger, phase, r.point(*pos, "position"));
    } else if (auto a = s.find("key"); a != s.end()) {
      if (!a->is_string()) r.fail("'key' must be a key name");
      auto k = key_from_name(a->get<std::string>());
      if (!k) r.fail("unknown key name '" + a->get<std::string>() + "'");
      // With "down" the step is a single event and the cursor stays, so the next step can share
      // its frame, as for a key held during a tap. Without it the step is a full press and
      // release, and the cursor moves past both.
      if (auto d = s.find("down"); d != s.end()) {
        if (!d->is_boolean()) r.fail("'down' must be true or false");
        room(1);
        out.key(*k, d->get<bool>());
      } else {
        int n = frames(1);
        room(2);
        out.press_key(*k, n);
      }
    } else if (auto a = s.find("wait"); a != s.end()) {
      out.wait(r.integer(*a, "wait", 0, kMaxFrames));
    } else if (auto a = s.find("hover"); a != s.end()) {
      room(1);
      out.hover(r.point(*a, "hover"));
    }
  }
  // The test in the loop runs only before a step, so the last step's advance is checked here,
  // before anything is kept.
  if (out.cursor_.offset > kMaxFrames)
    r.fail("the script runs more than " + std::to_string(kMaxFrames) + " frames past its last frame or time");
  *this = std::move(out);
}

}  // namespace eng
