// The scene and template loader against damaged input: the fuzz corpus replayed, then a few
// thousand seeded random mutations of the valid fixtures (text damage and structural damage). Every
// load must either succeed or throw eng::LoadError naming a file, and a failed load must leave the
// world exactly as it was. The libFuzzer target in tests/fuzz does the same without a budget.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "tests/engine/core/scene_parts.h"
#include "tests/engine/core/test_support.h"

namespace core_test {
namespace {

using Rng = std::mt19937_64;

// Binary mode hands the bytes over unchanged, so damaged corpus files are not altered by newline
// translation on the way in.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Gives an index in [0, n), and 0 when n is 0 so that the modulo never divides by zero: a draw of
// 13 with n = 5 gives 3. For an empty container that 0 is still no valid element, so a caller that
// indexes must check for emptiness itself.
size_t pick(Rng& rng, size_t n) { return n ? static_cast<size_t>(rng() % n) : 0; }

// ---- text damage ----

const char* const kTokens[] = {"{", "}", "[", "]", ",", ":", "\"", "\\", "null", "true", "-1e309", "1e38", "-0",
                               "18446744073709551615", "\"templates/turret\"", "\"templates/turret_pair\"",
                               "\"Player\"", "\"type\"", "\"children\"", "\"template\"", "\"overrides\"",
                               "\"components\"", "\"Gadget\"", "\"Probe\"", "\"/Player\"", "\"..\"", "\"#ff\"",
                               "\"\\u0000\"", "[1,2,3]", "{}", "[]"};

void damage_text(std::string& s, Rng& rng) {
  switch (rng() % 5) {
    case 0:  // flip a byte
      // The mask is 1 to 255 and never 0, so the chosen byte really changes.
      if (!s.empty()) s[pick(rng, s.size())] ^= static_cast<char>(1 + rng() % 255);
      break;
    case 1: {  // delete a range
      // The start never exceeds the size, which erase accepts even for empty text, and the length
      // is clipped at the end: with 10 bytes, start 8 and length 5 remove the last two.
      size_t at = pick(rng, s.size()), len = 1 + pick(rng, 16);
      s.erase(at, len);
      break;
    }
    case 2: {  // duplicate a range
      size_t at = pick(rng, s.size()), len = 1 + pick(rng, 64);
      // substr makes its own copy, so the insertion point may lie inside the range being
      // duplicated.
      s.insert(pick(rng, s.size()), s.substr(at, len));
      break;
    }
    case 3:  // insert a token
      // One more than the size lets the token also land after the last byte.
      s.insert(pick(rng, s.size() + 1), kTokens[pick(rng, std::size(kTokens))]);
      break;
    default:  // cut short
      s.resize(pick(rng, s.size() + 1));
  }
}

// ---- structural damage: valid JSON, wrong content ----

const char* const kKeys[] = {"name",  "tag",   "layer",  "active", "position", "rotation", "scale",  "template",
                             "overrides", "components", "children", "type", "enabled", "count", "speed", "armed",
                             "title", "offset", "tint", "aim", "target", "buddy", "codes", "spawn", "mode", "extra",
                             "label", "value", "objects", "bogus", "barrel:Probe", "Gadget", ":"};

// Returns by value, which matters for the default case: the copied node may contain the node about
// to be overwritten, or sit inside it. The copy is complete before the caller changes the tree.
eng::Json random_value(Rng& rng, const std::vector<eng::Json*>& nodes) {
  switch (rng() % 16) {
    case 0: return nullptr;
    case 1: return rng() % 2 == 0;
    case 2: return static_cast<int>(rng() % 200) - 100;
    case 3: return 2.5;
    case 4: return 1e30;
    case 5: return "";
    case 6: return "Player";
    case 7: return rng() % 2 ? "templates/turret" : "templates/nope";
    case 8: return "/Player/camera";
    case 9: return eng::Json::array();
    case 10: return {1, 2, 3};
    case 11: return eng::Json::object();
    case 12: return {{"type", rng() % 2 ? "Gadget" : "Probe"}, {"label", 5}};
    case 13: return {{"name", "x"}, {"template", "templates/turret_pair"}};
    case 14: return 18446744073709551615ull;
    default: return *nodes[pick(rng, nodes.size())];  // a copy of some other part
  }
}

// Lists a node before its children, so the root is always first and the list is never empty:
// {"a":[1,2]} gives four entries. The pointers lead into the live tree and may dangle once it is
// edited, so collect again after each edit.
void collect(eng::Json& j, std::vector<eng::Json*>& out) {
  out.push_back(&j);
  if (j.is_structured())
    for (auto& child : j) collect(child, out);
}

void damage_structure(eng::Json& doc, Rng& rng) {
  std::vector<eng::Json*> nodes;
  collect(doc, nodes);
  // The root can be picked too, so the whole document may turn into a bare null or number.
  eng::Json& target = *nodes[pick(rng, nodes.size())];
  switch (rng() % 4) {
    case 0:
      target = random_value(rng, nodes);
      break;
    case 1:
      if (target.is_object() && !target.empty()) {
        auto it = target.begin();
        // Object iterators of nlohmann::json do not support adding an offset, so the iterator is
        // stepped forward one member at a time.
        std::advance(it, static_cast<long>(pick(rng, target.size())));
        target.erase(it);
      } else if (target.is_array() && !target.empty()) {
        target.erase(pick(rng, target.size()));
      }
      break;
    case 2:
      // The right side is evaluated first, so the value is copied before operator[] can add a
      // member. A key already present has its value replaced.
      if (target.is_object()) target[kKeys[pick(rng, std::size(kKeys))]] = random_value(rng, nodes);
      break;
    default:
      if (target.is_array()) target.push_back(random_value(rng, nodes));
  }
}

// ---- the run ----

struct Outcome {
  int loaded = 0, rejected = 0;
};

class LoaderUnderDamage : public ::testing::Test {
 protected:
  // Works on a temporary copy of the fixtures, so the fuzz files written below never reach the
  // originals. The loaded scene gives a failed load something it could spoil.
  void SetUp() override {
    assets.copy_from(fixture_assets());
    w.set_fixed_frame_time(0.02f);
    w.load_scene("basic");
  }

  // Loads `text` as a scene and as a template instance, checking the outcome both ways.
  void feed(const std::string& text) {
    feed_as_scene(text);
    feed_as_template(text);
  }

  void feed_as_scene(const std::string& text) {
    assets.write("scenes/fuzz.json", text);
    // Each input reuses the same file name, so without this a cached result of the previous text
    // could be tested in its place.
    w.assets().clear_cache();
    expect_load_or_clean_failure([&] { w.load_scene("fuzz"); }, text);
  }

  void feed_as_template(const std::string& text) {
    assets.write("templates/fuzz.json", text);
    w.assets().clear_cache();
    expect_load_or_clean_failure(
        [&] {
          auto t = w.assets().load<eng::Template>("templates/fuzz");
          // An earlier input may have loaded as a scene without objects, so there may be no root
          // to serve as parent.
          w.instantiate(*t, {1, 2, 3}, eng::kIdentity, w.roots().empty() ? nullptr : w.roots().front());
        },
        text);
  }

  // The ASSERT and FAIL macros return only from this function, which is why the test loops ask
  // HasFatalFailure after feeding.
  template <class F>
  void expect_load_or_clean_failure(F&& load, const std::string& text) {
    const std::string before = describe_world(w);
    try {
      load();
      ++outcome.loaded;
      // This runs inside the try block, so an exception thrown by the loaded content during these
      // frames is judged like one from the load.
      if (outcome.loaded % 8 == 0) w.run_frames(2, 0);  // let loaded content live a little
    } catch (const eng::LoadError& e) {
      ++outcome.rejected;
      const std::string message = e.what();
      ASSERT_NE(message.find(assets.root().string()), std::string::npos)
          << "the message does not name a file: " << message << "\ninput: " << text;
      ASSERT_EQ(describe_world(w), before) << "a failed load changed the world: " << message << "\ninput: " << text;
    } catch (const std::exception& e) {
      FAIL() << "not a LoadError: " << e.what() << "\ninput: " << text;
    }
  }

  // Reads the original fixture directory and not the temporary copy, so a fuzz.json left by an
  // earlier feed never becomes a seed.
  std::vector<std::string> seeds() const {
    std::vector<std::string> out;
    for (const char* dir : {"scenes", "templates"})
      for (const auto& entry : std::filesystem::directory_iterator(fixture_assets() / dir))
        out.push_back(read_file(entry.path()));
    return out;
  }

  // Must stay declared before the world, which takes its root path on construction; in reverse
  // order the world is then destroyed before the directory object.
  TempAssets assets;
  eng::World w{assets.root()};
  Outcome outcome;
};

TEST_F(LoaderUnderDamage, CorpusReplay) {
  const std::filesystem::path corpus = std::filesystem::path(SNIPER_TEST_FIXTURES) / "../fuzz/corpus/scene";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().string());
    feed(read_file(entry.path()));
    if (HasFatalFailure()) return;
  }
  // The undamaged fixtures go through both roles as well, so scenes are also tried as templates
  // and templates as scenes.
  for (const std::string& s : seeds()) feed(s);
  std::cout << "corpus replay: " << outcome.loaded << " loads, " << outcome.rejected << " rejected\n";
}

TEST_F(LoaderUnderDamage, SeededRandomMutationsOnlyEverThrowLoadError) {
  Rng rng(20240611);
  const std::vector<std::string> corpus = seeds();
  for (int i = 0; i < 3000; ++i) {
    std::string text = corpus[pick(rng, corpus.size())];
    int rounds = 1 + static_cast<int>(rng() % 3);
    for (int r = 0; r < rounds; ++r) {
      if (rng() % 3 == 0) {
        damage_text(text, rng);
      } else {
        // With exceptions turned off, parse returns a discarded value for text that an earlier
        // round has broken. Such text can only take more text damage.
        eng::Json doc = eng::Json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
          damage_text(text, rng);
          continue;
        }
        damage_structure(doc, rng);
        text = doc.dump();
      }
    }
    if (i % 2 == 0) feed_as_scene(text);
    else feed_as_template(text);
    if (HasFatalFailure()) return;
  }
  std::cout << "mutations: " << outcome.loaded << " loads, " << outcome.rejected << " rejected\n";
}

}  // namespace
}  // namespace core_test
