// Writes the binary seed files of the fuzz corpora (and the glTF documents that go with them) from
// data made in code, so every seed can be made again exactly:
//   fuzz_make_seeds /work/main/tests/fuzz/corpus
// The JSON seeds of the other parsers are written by hand and live beside these.
#include <stb_image_write.h>

#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>

#include "engine/nav/nav_bake.h"
#include "engine/platform/prefs_store.h"
#include "tests/engine/audio/sound_files.h"
#include "tests/fuzz/feed.h"
#include "tests/fuzz/seed_data.h"

namespace {

namespace sd = fuzz::seed_data;
using std::filesystem::path;

// The size line is printed only after write_file() returns, so a failed write throws and leaves no
// line claiming a file that is not there.
void put(const path& file, const std::string& bytes) {
  fuzz::write_file(file, bytes);
  std::printf("%8zu  %s\n", bytes.size(), file.string().c_str());
}

// The encoder hands over its output in pieces through the sink, which appends each one to `out` by
// way of the context pointer. The image must hold four bytes per pixel, width * height * 4 in all.
std::string jpg(const eng::render::Image& img, int quality) {
  std::string out;
  auto sink = [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); };
  stbi_write_jpg_to_func(sink, &out, img.width, img.height, 4, img.rgba.data(), quality);
  return out;
}

// Pixel bytes follow i * 37 cut to eight bits, so byte 7 is 259 - 256 = 3. As 37 is odd, the
// pattern repeats only after 256 bytes. Rows are packed without padding, hence the stride of w *
// comp.
std::string png(int w, int h, int comp) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * comp);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 37);
  std::string out;
  auto sink = [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); };
  stbi_write_png_to_func(sink, &out, w, h, comp, px.data(), w * comp);
  return out;
}

void gltf_seeds(const path& dir) {
  const std::string bin = sd::quad_buffer();
  put(dir / "quad_embedded.gltf",
      sd::quad_gltf("data:application/octet-stream;base64," + sd::base64(bin), false));
  put(dir / "quad_external.gltf", sd::quad_gltf(sd::kMeshBufferUri, true));
  put(dir / "quad.glb", sd::glb(sd::quad_document().dump(), bin));
  // A GLB whose texture sits in the binary chunk, after the geometry.
  std::string payload = bin;
  while (payload.size() % 4) payload += '\0';
  // Taken after the padding, so the image starts on a multiple of four and the geometry before it
  // keeps its offsets.
  const size_t png_at = payload.size();
  const std::string image = sd::grid_png();
  payload += image;
  nlohmann::json d = sd::quad_document();
  // The buffer now spans geometry, padding and image; with the old length the new view would reach
  // past its end.
  d["buffers"][0]["byteLength"] = payload.size();
  d["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", png_at}, {"byteLength", image.size()}});
  // View 2 is the one just pushed, which holds only while quad_document() brings exactly two
  // views. The chain then runs from the material to texture 0, image 0 and view 2.
  d["images"] = nlohmann::json::array({{{"bufferView", 2}, {"mimeType", "image/png"}}});
  d["textures"] = nlohmann::json::array({{{"source", 0}}});
  d["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
  const std::string doc = d.dump();
  put(dir / "quad_textured.glb", sd::glb(doc, payload));
}

void image_seeds(const path& dir) {
  put(dir / "grid.png", sd::grid_png());
  put(dir / "grid.jpg", jpg(sd::grid_image(), 90));
  // The three small PNGs have rows of 7, 10 and 27 bytes, none a multiple of four, so a reader
  // that assumes aligned rows shows itself.
  put(dir / "gray_7x3.png", png(7, 3, 1));
  put(dir / "gray_alpha_5x5.png", png(5, 5, 2));
  put(dir / "rgb_9x2.png", png(9, 2, 3));
  eng::render::Image wide;
  // Both sides are one more than a multiple of 16, so the last JPEG blocks to the right and at the
  // bottom are only partly covered by the picture.
  wide.width = 33;
  wide.height = 17;
  for (int i = 0; i < wide.width * wide.height; ++i)
    wide.rgba.insert(wide.rgba.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), 200, 255});
  put(dir / "wide_33x17.jpg", jpg(wide, 40));
}

void wav_seeds(const path& dir) {
  using namespace sound_files;
  put(dir / "mono16.wav", wav(1, 8000, 16, sine(8000, 1, 0.02, 440, 0.5)));
  put(dir / "stereo8.wav", wav(2, 11025, 8, sine(11025, 2, 0.02, 440, 0.5)));
  // Extra chunks around the data, one of odd size (padded), and the extensible format header.
  std::string fmt = fmt_body(2, 22050, 16);
  put_u16(fmt, 0, 0xFFFE);
  // The explicit lengths matter: these literals contain zero bytes, and a string built from the
  // bare pointer would end at the first one.
  fmt += std::string("\x16\x00\x10\x00\x03\x00\x00\x00", 8);
  fmt += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
  const std::vector<int16_t> tone = sine(22050, 2, 0.01, 300, 0.3);
  // The samples are copied as they lie in memory, two bytes each, which gives WAV's byte order on
  // a little-endian machine.
  std::string data(reinterpret_cast<const char*>(tone.data()), tone.size() * 2);
  put(dir / "extensible_with_list.wav",
      riff(chunk("LIST", "INFOISFT\x03\x00\x00\x00odd") + chunk("fmt ", fmt) + chunk("data", data)));
}

void ogg_seeds(const path& dir) {
  using namespace sound_files;
  put(dir / "mono.ogg", ogg(1, 8000, to_float(sine(8000, 1, 0.05, 440, 0.5)), 0.0f));
  put(dir / "stereo.ogg", ogg(2, 22050, to_float(sine(22050, 2, 0.03, 300, 0.4)), 0.2f));
  put(dir / "not_vorbis.ogg", ogg_not_vorbis());
}

void nav_seeds(const path& dir) {
  auto bake = [](float extent, int tile_size) {
    eng::NavBuildInput in;
    in.add_box(glm::translate(eng::Mat4(1.f), {0, -0.1f, 0}), {extent, 0.2f, extent}, true);
    in.add_box(glm::translate(eng::Mat4(1.f), {0, 1.5f, 0}), {1, 3, extent * 0.5f}, false);
    eng::NavBakeSettings s;
    s.tile_size = tile_size;
    eng::NavBakeResult r = eng::bake_nav_mesh(in, s);
    // Nothing in main() catches this, so a failed bake ends the program before this seed and the
    // stores after it are written.
    if (!r.ok()) throw std::runtime_error("bake failed: " + r.error);
    std::vector<uint8_t> bytes = r.data.to_bytes();
    return std::string(bytes.begin(), bytes.end());
  };
  put(dir / "one_tile.nav", bake(8, 64));
  put(dir / "four_tiles.nav", bake(30, 64));
}

// Stores as the game leaves them: every type of value, and many pages of keys.
void store_seeds(const path& dir) {
  // The store opens its files itself instead of going through put(), so the folder has to be made
  // here.
  std::filesystem::create_directories(dir);
  const auto made = [&dir](const char* name, const std::function<void(eng::PrefsStore&)>& fill) {
    const path file = dir / name;
    // A store left by an earlier run would be opened with its old keys still in it. Removing a
    // file that does not exist is no error.
    std::filesystem::remove(file);
    {
      auto store = eng::PrefsStore::open(file);
      fill(*store);
    }  // closing folds the log into the file: the seed is one file
    std::printf("%8ju  %s\n", static_cast<std::uintmax_t>(std::filesystem::file_size(file)), file.string().c_str());
  };
  made("first_run.db", [](eng::PrefsStore& p) {
    p.set_int("total_coins", 10);
    p.set_int("levels_unlocked", 1);
    p.set_float("sen_value", 0.5f);
    p.set_float("level_end_total_fps", 60.f);
    p.set_string("Music", "no");
    p.set_string("which_country", "");
  });
  made("many_keys.db", [](eng::PrefsStore& p) {
    // Values run from 0 to 49 characters and start over every 50 keys, so keys 0, 50, 100 and so
    // on hold an empty string.
    for (int i = 0; i < 300; ++i) p.set_string(eng::key("weapon_", i, "_note"), std::string(i % 50, 'n'));
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  // The folder names below must match the corpus paths in the parser table, or the replay will not
  // find these seeds.
  const path corpus = argv[1];
  gltf_seeds(corpus / "gltf");
  image_seeds(corpus / "image");
  wav_seeds(corpus / "wav");
  ogg_seeds(corpus / "ogg");
  nav_seeds(corpus / "nav_data");
  store_seeds(corpus / "settings_store");
  return 0;
}
