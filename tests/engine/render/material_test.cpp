// Material documents, textures and render settings.
#include "render_fixture.h"

namespace render_test {
namespace {

// Takes materials, textures and render settings from raw input to the values the renderer reads.
// The helper encodes a flat image as PNG bytes, which the tests write into a temporary asset tree
// or hand straight to the decoder. Its one odd byte makes a flipped row order visible. Good input
// is checked field by field; bad input runs through tables that pair it with a fragment the error
// text must hold.
std::string png_bytes(int w, int h, uint8_t value) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * h * 4, value);
  img.rgba[0] = 10;  // bottom-left pixel's red
  auto v = encode_png(img);
  return std::string(v.begin(), v.end());
}

TEST(Material, ReadsSurfaceAndSkyDocuments) {
  TempAssets dir;
  dir.write("textures/grass.png", png_bytes(4, 2, 128));
  // Colours may be hex strings or arrays. The hex pair c0 is 192, so green is read as 192 / 255,
  // about 0.753. The "comment" key is accepted although other unknown keys are refused.
  dir.write("materials/grass.json",
            R"({"color": "#80c040", "texture": "textures/grass.png", "tiling": [8, 4], "lit": true,
                "comment": "the meadow"})");
  dir.write("materials/glass.json", R"({"color": [0.8, 0.9, 1, 0.3], "transparent": true, "lit": false})");
  dir.write("materials/dusk.json", R"({"sky": {"top": "#102040", "horizon": [0.9, 0.5, 0.3], "bottom": "#202020"}})");
  AssetDb db(dir.root);

  auto grass = db.load<Material>("materials/grass");
  EXPECT_NEAR(grass->color.g, 0xc0 / 255.f, 1e-6f);
  ASSERT_NE(grass->texture, nullptr);
  EXPECT_EQ(grass->texture->width(), 4);
  EXPECT_EQ(grass->texture->height(), 2);
  // With 4 pixels per row, a single vertical flip would move the marker to index 16 and leave 128
  // here.
  EXPECT_EQ(grass->texture->image().rgba[0], 10);  // rows kept bottom-up
  EXPECT_EQ(grass->tiling, Vec2(8, 4));
  EXPECT_FALSE(grass->is_sky);

  auto glass = db.load<Material>("materials/glass");
  EXPECT_TRUE(glass->transparent);
  EXPECT_FALSE(glass->lit);

  auto dusk = db.load<Material>("materials/dusk");
  EXPECT_TRUE(dusk->is_sky);
  EXPECT_NEAR(dusk->sky.horizon.r, 0.9f, 1e-6f);
}

TEST(Material, RefusesBadDocumentsNamingFileAndKey) {
  TempAssets dir;
  // Gives the bad bytes a .png name, so this case reaches the content check instead of failing as
  // a missing file.
  dir.write("textures/not_an_image.png", "this is text");
  AssetDb db(dir.root);
  const std::pair<const char*, const char*> bad[] = {
      {R"({"colour": [1, 1, 1]})", "unknown key 'colour'"},
      {R"({"color": "#12345"})", ".color: colour must be"},
      {R"({"color": [1, 1]})", ".color: expected an array"},
      {R"({"lit": "yes"})", ".lit: expected true or false"},
      {R"({"texture": "textures/missing.png"})", "missing.png"},
      {R"({"texture": "textures/not_an_image.png"})", "not a PNG or JPG"},
      {R"({"sky": {"top": "#ffffff", "zenith": "#000000"}})", "sky: unknown key 'zenith'"},
      {R"({"sky": [1, 2]})", "sky: expected a JSON object"},
      {R"([1, 2, 3])", "expected a JSON object"},
  };
  for (const auto& [text, message] : bad) {
    dir.write("materials/bad.json", text);
    // Every round reuses the same path, so clear the cache to make the load depend on the text
    // just written.
    db.clear_cache();
    try {
      db.load<Material>("materials/bad");
      // Records the failure without leaving the loop, so one wrongly accepted document does not
      // hide the rows after it.
      ADD_FAILURE() << "accepted " << text;
    } catch (const LoadError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
      EXPECT_NE(what.find(message), std::string::npos) << text << " -> " << what;
    }
  }
}

TEST(Texture, DecodesImagesAndRefusesEverythingElse) {
  auto t = Texture::decode(png_bytes(3, 5, 77), "ok.png");
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 5);
  uint64_t v = t->version();
  Image img;
  img.width = img.height = 1;
  img.rgba = {1, 2, 3, 4};
  t->replace(img);
  // Replacing pixels keeps the texture object but raises its version; the serial is what tells two
  // textures apart.
  EXPECT_GT(t->version(), v);
  EXPECT_NE(Texture::from_image(img)->serial(), t->serial());

  // Half of a real PNG keeps its signature, so it passes the format check and fails only in the
  // decoder.
  std::string png = png_bytes(8, 8, 50);
  const std::pair<std::string, const char*> bad[] = {
      {"", "empty image file"},
      {"GIF89a....", "not a PNG or JPG"},
      {png.substr(0, png.size() / 2), "cannot decode"},
  };
  for (const auto& [bytes, message] : bad) {
    try {
      Texture::decode(bytes, "pic.png");
      ADD_FAILURE() << "accepted " << message;
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
      // A reverse search from position 0 can match only at the very start, so this demands that
      // the message begins with the name.
      EXPECT_EQ(std::string(e.what()).rfind("pic.png: ", 0), 0u) << e.what();
    }
  }
}

using RenderSettingsTest = RenderWorld;

TEST_F(RenderSettingsTest, SkyLookComesFromTheMaterialWhenSetAndLatestSettingsWin) {
  EXPECT_EQ(RenderSettings::find(w), nullptr);
  // Only of() creates settings; find() above returned null and left the world without any.
  RenderSettings& made = RenderSettings::of(w);  // created on demand
  EXPECT_EQ(&RenderSettings::of(w), &made);
  made.sky_top = {0, 0, 1, 1};
  EXPECT_EQ(made.sky_look().top, Color(0, 0, 1, 1));
  auto sky = std::make_shared<Material>();
  sky->is_sky = true;
  sky->sky.horizon = {1, 0, 0, 1};
  made.sky = sky;
  EXPECT_EQ(made.sky_look().horizon, Color(1, 0, 0, 1));

  // Settings added later take over from the earlier ones, but only while their object is active:
  // switching it off below brings the first ones back.
  RenderSettings* level = w.create("level_env").add_component<RenderSettings>();
  EXPECT_EQ(RenderSettings::find(w), level);
  level->object().set_active(false);
  EXPECT_EQ(RenderSettings::find(w), &made);
}

}  // namespace
}  // namespace render_test
