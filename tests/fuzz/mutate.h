#pragma once
// Seeded damage for the replay test: what a fuzzer does, on a budget and the same every run.
//   - bytes: flips, telling integers written over header fields, cut ranges, copied ranges,
//     truncation, splices with another seed, dictionary tokens dropped in;
//   - JSON: a valid document with wrong content (a node swapped for another type, an extreme
//     number, a missing or unknown key, a huge or deeply nested array);
//   - containers: GLB's JSON chunk damaged and the container rebuilt around it, Ogg pages given
//     fresh checksums so the damage gets past the page layer into the decoder.
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

using Rng = std::mt19937_64;

struct Vocabulary {
  std::vector<std::string> tokens;  // raw dictionary tokens, for byte-level insertion
  std::vector<std::string> words;   // the same without surrounding quotes, for JSON keys and strings
};

// Reads a libFuzzer dictionary (name="token" or "token" lines, \xNN, \\ and \" escapes). A missing
// file is an empty vocabulary.
Vocabulary read_dictionary(const std::string& path);

// One mutation of `seed`: 1 to 3 rounds of damage, each chosen to suit what the bytes are.
std::string mutate(const std::string& seed, std::span<const std::string> corpus, const Vocabulary& vocab, Rng& rng);

// Byte-level damage only.
void damage_bytes(std::string& s, std::span<const std::string> corpus, const Vocabulary& vocab, Rng& rng);
// Structural damage of a JSON text; false (and `s` unchanged) when it is not valid JSON.
bool damage_json(std::string& s, const Vocabulary& vocab, Rng& rng);
// Structural damage of a GLB's JSON chunk; false when `s` is not a GLB with a readable JSON chunk.
bool damage_glb(std::string& s, const Vocabulary& vocab, Rng& rng);
// Rewrites the checksum of every whole Ogg page found in `data`; the size never changes.
void fix_ogg_checksums(uint8_t* data, size_t size);

}  // namespace fuzz
