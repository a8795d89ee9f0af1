// The table of parsers and the helpers every feed uses to judge an outcome.
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <typeinfo>

#include "tests/fuzz/feed.h"

namespace fuzz {

// Each row gives the name, the feed function, the seed folders relative to source_dir() and the
// mutation count. The table is built once and never changes, so pointers to its rows stay valid.
// The name also picks the dictionary file in the replay test.
const std::vector<Parser>& parsers() {
  // Mutation counts keep the whole replay within a few seconds per parser on a debug build.
  static const std::vector<Parser> table = {
      {"scene", feed_scene, {"tests/fuzz/corpus/scene", "tests/fixtures/core/scenes", "tests/fixtures/core/templates"},
       1500},
      {"gltf", feed_gltf, {"tests/fuzz/corpus/gltf"}, 3000},
      {"image", feed_image, {"tests/fuzz/corpus/image"}, 2000},
      {"material", feed_material, {"tests/fuzz/corpus/material"}, 3000},
      {"sprite", feed_sprite, {"tests/fuzz/corpus/image"}, 2000},
      {"wav", feed_wav, {"tests/fuzz/corpus/wav"}, 3000},
      {"ogg", feed_ogg, {"tests/fuzz/corpus/ogg"}, 1500},
      {"audio", feed_audio, {"tests/fuzz/corpus/wav", "tests/fuzz/corpus/ogg"}, 1500},
      {"anim_clip", feed_anim_clip, {"tests/fuzz/corpus/anim_clip"}, 3000},
      {"anim_controller", feed_anim_controller, {"tests/fuzz/corpus/anim_controller"}, 2000},
      {"anim_curve", feed_anim_curve, {"tests/fuzz/corpus/anim_curve"}, 3000},
      {"nav_geometry", feed_nav_geometry, {"tests/fuzz/corpus/nav_geometry"}, 3000},
      {"nav_data", feed_nav_data, {"tests/fuzz/corpus/nav_data"}, 2000},
      {"input_script", feed_input_script, {"tests/fuzz/corpus/input_script"}, 3000},
      {"web_image", feed_web_image, {"tests/fuzz/corpus/image"}, 2000},
      {"settings_store", feed_settings_store, {"tests/fuzz/corpus/settings_store"}, 600},
  };
  return table;
}

// Matches the whole name exactly; an unknown name gives null, which the caller has to check.
const Parser* find_parser(std::string_view name) {
  for (const Parser& p : parsers())
    if (p.name == name) return &p;
  return nullptr;
}

// A refusal counts only if its message has text and contains `name`. An empty `name` skips that
// second check.
Outcome refused(const std::exception& e, std::string_view name) {
  std::string_view message = e.what();
  if (message.empty()) throw Finding("refused with an empty message");
  if (!name.empty() && message.find(name) == std::string_view::npos)
    throw Finding("refused without naming '" + std::string(name) + "': " + std::string(message));
  return Outcome::Refused;
}

void require(bool ok, const std::string& what) {
  if (!ok) throw Finding(what);
}

// Always throws. typeid on the reference yields the exception's real type, not the base class.
void unexpected(const std::exception& e) {
  throw Finding(std::string("threw ") + typeid(e).name() + " instead of its own error: " + e.what());
}

std::filesystem::path source_dir() { return SNIPER_SOURCE_DIR; }

namespace {
// The process id in the name keeps processes running side by side out of each other's folder.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    path = std::filesystem::temp_directory_path() / ("sniper-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

const std::filesystem::path& scratch_assets() {
  // Made on the first call and removed at normal exit; an abort skips the destructor and leaves
  // the folder behind.
  static ScratchFolder folder;
  return folder.path;
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream ss;
  // An empty file sets the fail bit on `ss`, yet str() still returns the empty string, so it is no
  // error here.
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace fuzz
