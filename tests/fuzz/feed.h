#pragma once
// One entry per parser of outside input, shared by the libFuzzer targets (clang) and the replay test
// (any compiler). A feed hands the bytes to its parser and judges the result:
//   - the parser accepted them: the feed checks what came out is sound (indices in range, sizes that
//     add up, a round trip that gives the same bytes...) and returns Outcome::Parsed;
//   - the parser refused them with its own error type and a message that says where: Refused;
//   - anything else (another exception, a refusal without a usable message, an accepted result that
//     breaks its own rules) throws fuzz::Finding. Crashes and sanitizer reports are findings too,
//     caught by the process around the feed.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

enum class Outcome { Parsed, Refused };

class Finding : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

struct Parser {
  std::string_view name;  // target fuzz_<name>, dictionary dict/<name>.dict
  Outcome (*feed)(std::string_view bytes);
  // Seed folders, relative to the source tree; the first is this parser's own.
  std::vector<std::string_view> corpora;
  int mutations;  // how many the replay test tries, scaled to what one parse costs
};

// Every parser, in the order the replay test runs them.
const std::vector<Parser>& parsers();
const Parser* find_parser(std::string_view name);

// ---- for the feeds ----

// A refusal must carry a message naming the input: `name` must appear in it (empty: any non-empty
// message will do, for parsers that are not told a name).
Outcome refused(const std::exception& e, std::string_view name);
// Throws Finding(what) when `ok` is false (the harness around the feed names the parser).
void require(bool ok, const std::string& what);
// Any exception that is not the parser's own, as a Finding naming its type.
[[noreturn]] void unexpected(const std::exception& e);

// Runs `parse`: true when it returned, false when it threw `Error` with a message naming `name`
// (see refused); anything else it throws becomes a Finding.
template <class Error, class F>
bool parses(F&& parse, std::string_view name) {
  try {
    parse();
    return true;
  } catch (const Error& e) {
    refused(e, name);
    return false;
  } catch (const Finding&) {
    throw;
  } catch (const std::exception& e) {
    unexpected(e);
  } catch (...) {
    throw Finding("threw something that is not a std::exception");
  }
}

// Feeds, one per parser (feeds_<module>.cpp).
Outcome feed_scene(std::string_view bytes);
Outcome feed_gltf(std::string_view bytes);
Outcome feed_image(std::string_view bytes);
Outcome feed_material(std::string_view bytes);
Outcome feed_sprite(std::string_view bytes);
Outcome feed_wav(std::string_view bytes);
Outcome feed_ogg(std::string_view bytes);
Outcome feed_audio(std::string_view bytes);
Outcome feed_anim_clip(std::string_view bytes);
Outcome feed_anim_controller(std::string_view bytes);
Outcome feed_anim_curve(std::string_view bytes);
Outcome feed_nav_geometry(std::string_view bytes);
Outcome feed_nav_data(std::string_view bytes);
Outcome feed_input_script(std::string_view bytes);
Outcome feed_web_image(std::string_view bytes);
Outcome feed_settings_store(std::string_view bytes);

// The source tree the corpora and fixtures are read from.
std::filesystem::path source_dir();
// An asset folder of this process under the temporary directory, removed when the process ends;
// for parsers that are reached through an asset load.
const std::filesystem::path& scratch_assets();
void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);

}  // namespace fuzz
