// Interfaces built from scene files: every widget field by name, wired calls, sprites by asset id,
// and clear messages for bad documents and bad pictures.
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "ui_fixture.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

// Receives the calls wired in kHud and records what arrived. describe registers the two methods
// under the strings "bump" and "got", which the scene text uses as "op", so renaming one side
// without the other breaks the wiring.
struct Counter : eng::Component {
  ENGINE_COMPONENT(Counter)
 public:
  int bumps = 0;
  // Starts at -1 so that a slider call that did not arrive shows up as -1 instead of the expected
  // 0.75.
  float last = -1;
  void bump(int n) { bumps += n; }
  void got(float v) { last = v; }
  static void describe(eng::TypeBuilder<Counter>& t) {
    t.op("bump", &Counter::bump);
    t.op("got", &Counter::got);
  }
};
ENGINE_REGISTER(Counter)

std::string png_bytes(int w, int h) {
  // Four bytes per pixel, RGBA, all 200. The cast comes first so that the product is computed in
  // size_t rather than int.
  std::vector<uint8_t> px(size_t(w) * h * 4, 200);
  std::string out;
  // stb takes a plain function pointer, so the lambda captures nothing and reaches the output
  // string through ctx. Appending keeps the result right however many pieces the encoder delivers.
  // The last argument is the row stride, w * 4 bytes with no padding.
  stbi_write_png_to_func([](void* ctx, void* d, int n) { static_cast<std::string*>(ctx)->append(static_cast<char*>(d), n); },
                         &out, w, h, 4, px.data(), w * 4);
  return out;
}

// A throwaway asset root that lives as long as the object. Declare it before the World that reads
// from it: locals are destroyed in reverse order, so the directory is then removed after the world
// is gone.
class TempAssets {
 public:
  TempAssets() {
    // The process id separates test processes running side by side, and the counter separates
    // instances within one process, such as the one made for each bad scene below.
    root_ = fs::temp_directory_path() / ("ui_scene_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    fs::create_directories(root_ / "scenes");
    fs::create_directories(root_ / "sprites");
  }
  ~TempAssets() { fs::remove_all(root_); }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // loader opens it. Binary mode keeps PNG bytes unchanged. The folder in rel must exist already:
  // the constructor makes scenes and sprites.
  void write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel, std::ios::binary) << text; }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
  static inline int counter_ = 0;
};

// The pause button's calls name Canvas/counter, which stands later in the document, so targets
// can't be resolved while objects are still being read in order. The bump call gives no
// "component" and is found by its op name alone; the slider's call gives no "arg" and passes on
// the slider's new value.
const char* kHud = R"({ "objects": [
  { "name": "Canvas",
    "components": [ { "type": "Canvas", "reference_resolution": [1280, 720], "match_width_or_height": 1, "sort_order": 2 } ],
    "children": [
      { "name": "pause_panel", "active": false,
        "components": [ { "type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0] },
                        { "type": "Panel" }, { "type": "Image", "color": "#00000080" } ] },
      { "name": "pause",
        "components": [
          { "type": "RectTransform", "anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1],
            "anchored_position": [-10, -10], "size_delta": [80, 80] },
          { "type": "Image", "color": [1, 0, 0, 0.5], "sprite": "sprites/pause.png" },
          { "type": "Button", "pressed_color": [0.5, 0.5, 0.5, 1],
            "on_click": [ { "target": "Canvas/pause_panel", "component": "Panel", "op": "show" },
                          { "target": "Canvas/counter", "op": "bump", "arg": 3 } ] } ] },
      { "name": "sens",
        "components": [
          { "type": "RectTransform", "anchored_position": [0, -200], "size_delta": [200, 20] },
          { "type": "Image" },
          { "type": "Slider", "value": 0.5, "on_value_changed": [ { "target": "Canvas/counter", "op": "got" } ] } ] },
      { "name": "health",
        "components": [ { "type": "RectTransform" },
                        { "type": "Image", "fill_method": 1, "fill_amount": 0.4, "fill_origin": 1, "raycast_target": false } ] },
      { "name": "label",
        "components": [ { "type": "RectTransform", "size_delta": [400, 60] },
                        { "type": "Text", "text": "Kill them all", "font_size": 32, "alignment": 4, "wrap": false,
                          "color": "#ffcc00" } ] },
      { "name": "counter", "components": [ { "type": "Counter" } ] }
    ] } ] })";

// Checks the loaded fields first, then drives the wired calls with scripted taps, and last looks
// at the drawn quads. Both taps report into the same Counter, one through bumps and the other
// through last.
TEST(SceneUi, BuildsAndWiresAnInterfaceFromJson) {
  TempAssets assets;
  assets.write("scenes/hud.json", kHud);
  assets.write("sprites/pause.png", png_bytes(4, 4));
  eng::World w(assets.root());
  w.set_fixed_frame_time(0.02f);
  auto& input = eng::Input::of(w);
  auto& ui = ui::UiSystem::of(w);
  auto& script = input.add_source<eng::ScriptedInput>();
  w.load_scene("hud");

  eng::Object* pause = w.find("Canvas/pause");
  ASSERT_NE(pause, nullptr);
  auto* img = pause->get_component<ui::Image>();
  ASSERT_NE(img->sprite, nullptr);
  EXPECT_EQ(img->sprite->width(), 4);
  EXPECT_EQ(img->color, eng::Color(1, 0, 0, 0.5f));
  auto* health = w.find("Canvas/health")->get_component<ui::Image>();
  EXPECT_EQ(health->fill_method, eng::render::Fill::Horizontal);
  EXPECT_FALSE(health->raycast_target);
  auto* label = w.find("Canvas/label")->get_component<ui::Text>();
  EXPECT_EQ(label->alignment, ui::TextAnchor::MiddleCenter);
  EXPECT_FLOAT_EQ(w.find("Canvas/sens")->get_component<ui::Slider>()->value(), 0.5f);

  w.step(0.02f);
  // Top-right corner, 10 units in: the pause button's centre is at (1230, 670).
  EXPECT_EQ(ui.raycast({1230, 670}), img);
  // Scheduling starts from the script's current frame, since a frame has already run; the three
  // frames that follow cover the press and the release.
  script.at_frame(script.frame()).tap({1230, 670});
  w.run_frames(3, 0.02f);
  auto* counter = w.find("Canvas/counter")->get_component<Counter>();
  EXPECT_EQ(counter->bumps, 3);
  EXPECT_NE(w.find("Canvas/pause_panel"), nullptr);  // shown again by the wired call

  // The slider is centred 200 below the middle: track x 540..740 at y 160.
  script.at_frame(script.frame()).tap({690, 160});
  // The tap at x 690 is 150 units along the 200 unit track: 150 / 200 = 0.75, different from the
  // starting 0.5, so the change is reported.
  w.run_frames(3, 0.02f);
  EXPECT_FLOAT_EQ(counter->last, 0.75f);

  eng::render::DrawList2D out;
  ui.build_draw_list(out);
  bool yellow_text = false;
  // The label's "#ffcc00" gives red 255/255 = 1 and blue 0 exactly, but green 204/255 = 0.8 is
  // rounded, hence the tolerance on green alone.
  for (const auto& q : out.quads)
    yellow_text |= q.color.r == 1.f && std::abs(q.color.g - 0.8f) < 1e-3f && q.color.b == 0.f && q.texture == 0;
  EXPECT_TRUE(yellow_text);
}

// Each case puts one faulty component into an otherwise good scene. The message must hold the
// case's own text as well as the scene file and the object path, so that an author can find the
// mistake.
TEST(SceneUi, BadInterfaceFieldsAreReportedWithFileObjectAndField) {
  struct Case {
    // Pasted as it stands into the components array, so it must be a complete JSON object.
    const char* component;
    const char* want;
  };
  const Case cases[] = {
      {R"({"type": "Button", "on_click": [ {"target": "Canvas"} ]})", "needs an \"op\" name"},
      {R"({"type": "Button", "on_click": [ {"op": "x"} ]})", "needs a \"target\" object path"},
      {R"({"type": "Button", "on_click": [ {"target": "Canvas", "op": "x", "when": 1} ]})", "unknown key 'when'"},
      {R"({"type": "Button", "on_click": [ {"target": "Canvas", "op": "x", "arg": [1]} ]})", "'arg' of an interface call"},
      {R"({"type": "Button", "on_click": [ {"target": "Canvas", "component": "Nope", "op": "x"} ]})",
       "unknown component type 'Nope'"},
      {R"({"type": "Button", "on_click": [ {"target": "Canvas/none", "op": "x"} ]})", "no object at path 'Canvas/none'"},
      {R"({"type": "Button", "on_click": 5})", "expected an array"},
      {R"({"type": "Image", "sprite": "sprites/missing.png"})", "sprites/missing.png"},
      {R"({"type": "Image", "sprite": "sprites/not_png.png"})", "not a PNG file"},
      {R"({"type": "Text", "font_size": "big"})", "font_size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    TempAssets assets;
    // GIF content under a .png name: the refusal has to come from the bytes, not from the
    // extension.
    assets.write("sprites/not_png.png", "GIF89a this is not it");
    assets.write("scenes/bad.json", std::string(R"({ "objects": [ { "name": "Canvas", "children": [
        { "name": "widget", "components": [ )") + c.component + "] } ] } ] }");
    eng::World w(assets.root());
    try {
      w.load_scene("bad");
      // Reached when the load did not throw. It records a failure without leaving the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const eng::LoadError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find(c.want), std::string::npos) << msg;
      EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find("Canvas/widget"), std::string::npos) << msg;
    }
    EXPECT_EQ(w.find("Canvas"), nullptr);  // nothing of a bad scene is left
  }
}

// Runs every damaged picture through both the immediate and the deferred loader, then compares the
// two on a good one.
TEST(Sprites, BadPicturesAreRejectedWithAReason) {
  std::string good = png_bytes(3, 2);
  std::string huge = good;
  // The width sits at byte 16, after the 8 byte signature and the chunk's 4 byte length and 4 byte
  // type. It is big-endian: 0x000186A0 = 100000. The explicit length 4 is needed because the
  // literal begins with a zero byte, which would otherwise end the string.
  huge.replace(16, 4, std::string("\x00\x01\x86\xA0", 4));  // IHDR width 100000
  std::string zero = good;
  zero[16] = zero[17] = zero[18] = zero[19] = 0;
  // The bytes are held as std::string because PNG data contains zeros. The cut-off cases differ in
  // how far they get: four bytes are not yet a signature, while the full eight are recognised as
  // PNG but have nothing to read after them.
  const std::pair<std::string, const char*> cases[] = {
      {"", "not a PNG file"},
      {"\x89PNG", "not a PNG file"},
      {good.substr(0, 8), "unreadable PNG"},
      {good.substr(0, good.size() / 2), "unreadable PNG"},
      {huge, "100000x2 is not a usable size"},
      {zero, "sprite 'x.png'"},
  };
  for (const auto& [bytes, want] : cases) {
    SCOPED_TRACE(want);
    try {
      ui::Sprite::from_png(bytes, "x.png");
      ADD_FAILURE() << "accepted";
    } catch (const eng::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(want), std::string::npos) << e.what();
    }
    // Loaded by id, the header is checked at once and the rest when the pixels are first wanted:
    // either way the fault is named, and a picture refused late shows as one clear pixel.
    eng::log::Capture log;
    // Returning and throwing are both accepted here, so there is no failure after the checks;
    // which one happens depends on whether the header already shows the fault.
    try {
      auto late = ui::Sprite::from_png_deferred(bytes, "x.png");
      EXPECT_FALSE(late->decoded());
      // The call to image() triggers the decoding, so the log can be checked only after it.
      EXPECT_EQ(late->image().rgba, std::vector<uint8_t>(4, 0));
      EXPECT_TRUE(log.contains(want)) << log.text();
    } catch (const eng::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(want), std::string::npos) << e.what();
    }
  }
  auto s = ui::Sprite::from_png(good, "ok.png");
  EXPECT_EQ(s->width(), 3);
  EXPECT_EQ(s->height(), 2);
  EXPECT_EQ(s->image().rgba.size(), 3u * 2u * 4u);

  auto late = ui::Sprite::from_png_deferred(good, "ok.png");
  EXPECT_EQ(late->width(), 3);
  EXPECT_EQ(late->height(), 2);
  // Must come before image() is called: it shows that reading width and height did not decode the
  // pixels.
  EXPECT_FALSE(late->decoded());
  EXPECT_EQ(late->image().rgba, s->image().rgba);
  EXPECT_TRUE(late->decoded());
}

}  // namespace
}  // namespace uitest
