// The SDL source: the same gestures through SDL events and through a script give the same touches
// and the same widget events; SDL's own quirks (synthetic copies, finger ids, keys, focus).
#include <SDL2/SDL.h>

#include <sstream>

#include "engine/platform/internal/sdl_input.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

SDL_Event mouse_button(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}
SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}
SDL_Event finger(Uint32 type, SDL_FingerID id, float u, float v, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.touchId = touch;
  e.tfinger.x = u;
  e.tfinger.y = v;
  return e;
}
SDL_Event key(bool down, SDL_Keycode k, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.repeat = repeat;
  return e;
}
SDL_Event window_event(Uint8 what, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}

std::string frame_text(const eng::Input& in) {
  std::ostringstream s;
  for (const eng::Touch& t : in.touches())
    s << t.finger_id << eng::touch_phase_name(t.phase) << '@' << t.position.x << ',' << t.position.y << ' ';
  return s.str();
}

// Two buttons and a logging image; returns the log of touches and events, frame by frame.
class Rig : public UiFixture {
 public:
  using UiFixture::frames;
  using UiFixture::input;
  using UiFixture::script;
  void TestBody() override {}
  Rig() {
    eng::Object& c = canvas();
    box(c, "A", {200, 200}, {120, 120});
    box(c, "B", {600, 180}, {120, 120});
  }
  std::vector<std::string> run(const std::function<void(int frame)>& feed, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      events.clear();
      feed(i);
      frames(1);
      out.push_back(frame_text(input) + "| " + join(events));
    }
    return out;
  }
};

TEST(SdlInput, SameGesturesAsAScriptGiveTheSameTouchesAndEvents) {
  // The mouse as finger 0 (SDL y runs down from the top: pixel y = 719 - sdl y), then two real
  // fingers at normalised positions that land on whole pixels.
  Rig sdl_rig;
  eng::SdlInput sdl(sdl_rig.input);
  auto via_sdl = sdl_rig.run(
      [&](int f) {
        switch (f) {
          case 0: sdl.handle(mouse_motion(150, 519)); sdl.handle(mouse_button(true, 200, 519)); break;
          case 1: sdl.handle(mouse_motion(300, 519)); break;
          case 2: sdl.handle(mouse_motion(400, 519)); break;
          case 3: sdl.handle(mouse_button(false, 400, 519)); break;
          case 4: sdl.handle(finger(SDL_FINGERDOWN, 77, 600.f / 1280.f, 0.75f)); break;
          case 5:
            sdl.handle(finger(SDL_FINGERDOWN, 99, 0.25f, 0.75f));
            sdl.handle(finger(SDL_FINGERMOTION, 77, 0.5f, 0.75f));
            break;
          case 6:
            sdl.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.75f));
            sdl.handle(finger(SDL_FINGERUP, 99, 0.25f, 0.75f));
            break;
        }
      },
      8);

  Rig script_rig;
  using P = eng::TouchPhase;
  eng::ScriptedInput& s = script_rig.script;
  s.at_frame(0).hover({150, 200}).touch(0, P::Began, {200, 200});
  s.at_frame(1).touch(0, P::Moved, {300, 200});
  s.at_frame(2).touch(0, P::Moved, {400, 200});
  s.at_frame(3).touch(0, P::Ended, {400, 200});
  s.at_frame(4).touch(0, P::Began, {600, 180});
  s.at_frame(5).touch(1, P::Began, {320, 180}).touch(0, P::Moved, {640, 180});
  s.at_frame(6).touch(0, P::Ended, {640, 180}).touch(1, P::Ended, {320, 180});
  auto via_script = script_rig.run([](int) {}, 8);

  EXPECT_EQ(via_sdl, via_script);
  // And the log says what the gestures were.
  EXPECT_EQ(via_sdl[0], "0Began@200,200 | A:enter:0 A:down:0");
  EXPECT_EQ(via_sdl[3], "0Ended@400,200 | A:up:0 A:end_drag:0");
  EXPECT_EQ(via_sdl[5], "0Moved@640,180 1Began@320,180 | B:begin_drag:0 B:drag:0");
}

TEST(SdlInput, DropsSyntheticCopiesAndNumbersFingersLowestFirst) {
  Rig rig;
  eng::SdlInput sdl(rig.input);
  // Mouse events SDL made from touches, and touches it made from the mouse.
  EXPECT_TRUE(sdl.handle(mouse_button(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  EXPECT_TRUE(sdl.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
  rig.frames(1);
  EXPECT_EQ(rig.input.touch_count(), 0);

  sdl.handle(finger(SDL_FINGERDOWN, 1000, 0.1f, 0.5f));
  sdl.handle(finger(SDL_FINGERDOWN, 2000, 0.2f, 0.5f));
  rig.frames(1);
  sdl.handle(finger(SDL_FINGERUP, 1000, 0.1f, 0.5f));
  rig.frames(1);
  sdl.handle(finger(SDL_FINGERDOWN, 3000, 0.3f, 0.5f));  // takes the freed id 0
  sdl.handle(mouse_button(true, 640, 360));               // the mouse gets the next free id
  rig.frames(1);
  EXPECT_EQ(frame_text(rig.input), "1Stationary@256,360 0Began@384,360 2Began@640,359 ");
}

TEST(SdlInput, KeysButtonsWindowAndFocus) {
  struct KeyCase {
    SDL_Keycode code;
    std::optional<eng::Key> key;
  };
  const KeyCase keys[] = {{SDLK_a, eng::Key::A},           {SDLK_z, eng::Key::Z},
                          {SDLK_5, eng::Key::Alpha5},      {SDLK_AC_BACK, eng::Key::Escape},
                          {SDLK_ESCAPE, eng::Key::Escape}, {SDLK_SPACE, eng::Key::Space},
                          {SDLK_LSHIFT, eng::Key::LeftShift}, {SDLK_F13, std::nullopt}};
  for (const KeyCase& k : keys) EXPECT_EQ(eng::SdlInput::key_of(k.code), k.key) << k.code;

  Rig rig;
  eng::SdlInput sdl(rig.input);
  sdl.handle(mouse_button(true, 5, 5, SDL_BUTTON_RIGHT));
  sdl.handle(key(true, SDLK_w));
  rig.frames(1);
  EXPECT_TRUE(rig.input.get_button("Aim"));
  EXPECT_EQ(rig.input.touch_count(), 0);  // the right button is no finger
  sdl.handle(key(true, SDLK_w, 1));       // auto-repeat is no new press
  rig.frames(1);
  EXPECT_FALSE(rig.input.get_key_down(eng::Key::W));
  EXPECT_TRUE(rig.input.get_key(eng::Key::W));

  sdl.handle(window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080));
  EXPECT_EQ(rig.input.screen_width(), 1920);
  EXPECT_EQ(rig.input.screen_height(), 1080);

  sdl.handle(mouse_button(true, 100, 1079));  // bottom row
  rig.frames(1);
  EXPECT_EQ(frame_text(rig.input), "0Began@100,0 ");
  sdl.handle(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
  rig.frames(1);
  EXPECT_EQ(frame_text(rig.input), "0Cancelled@100,0 ");
  EXPECT_TRUE(rig.input.get_key_up(eng::Key::W));
  EXPECT_FALSE(rig.input.get_button("Aim"));
  // After the focus comes back the mouse starts afresh.
  sdl.handle(mouse_button(true, 100, 1079));
  rig.frames(2);
  EXPECT_EQ(frame_text(rig.input), "0Stationary@100,0 ");
}

}  // namespace
}  // namespace uitest
