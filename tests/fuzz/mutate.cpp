/*
 * Turns a seed into a damaged variant, drawing every choice from the caller's generator. mutate()
 * repeats mutate_once() until the result is small enough; each pass tries damage to a JSON tree,
 * then to the JSON chunk of a GLB, and falls back to raw bytes. The containers are mended
 * afterwards, with lengths for GLB and checksums for Ogg, so that the damage gets past the outer
 * layer. Because the generator is shared, one draw added or removed anywhere changes every
 * mutation that follows it.
 */
#include "tests/fuzz/mutate.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fuzz {
namespace {

using nlohmann::json;

// Gives an index from 0 to n - 1, or 0 without a draw when n is 0, so callers that index must rule
// out an empty container first. Callers wanting a position that may be the very end pass size() +
// 1.
size_t pick(Rng& rng, size_t n) { return n ? static_cast<size_t>(rng() % n) : 0; }
bool chance(Rng& rng, int one_in) { return rng() % static_cast<uint64_t>(one_in) == 0; }

// ---- bytes ----

// Values that sit on the edges header fields are checked against.
constexpr uint32_t kTelling[] = {0, 1, 2, 3, 4, 7, 8, 16, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000,
                                 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu, 1000000};

// Writes the low `width` bytes of v, lowest first, and stops at the end of the string rather than
// growing it. 300 at width 4 becomes 2C 01 00 00.
void write_le(std::string& s, size_t at, uint32_t v, size_t width) {
  for (size_t i = 0; i < width && at + i < s.size(); ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// `s` may be empty in every case, but `corpus` must hold at least one string, since the splice
// indexes it unasked.
void one_byte_damage(std::string& s, std::span<const std::string> corpus, const Vocabulary& vocab, Rng& rng) {
  switch (rng() % 9) {
    case 0:  // flip bits of a few bytes
      for (int n = 1 + static_cast<int>(rng() % 4); n > 0 && !s.empty(); --n)
        s[pick(rng, s.size())] ^= static_cast<char>(1u << (rng() % 8));
      break;
    case 1:  // a random byte
      if (!s.empty()) s[pick(rng, s.size())] = static_cast<char>(rng() & 0xFF);
      break;
    case 2: {  // a telling integer over a field, 1, 2 or 4 bytes wide
      if (s.empty()) break;
      // Gives 1, 2 or 4. A value too large for the width loses its high bytes: 0x10000 over two
      // bytes writes zeros.
      const size_t width = size_t{1} << (rng() % 3);
      write_le(s, pick(rng, s.size()), kTelling[pick(rng, std::size(kTelling))], width);
      break;
    }
    case 3: {  // cut a range out
      // Three cuts in four take at most 16 bytes, the rest up to 512. erase() clips a length that
      // runs past the end.
      size_t at = pick(rng, s.size()), len = 1 + pick(rng, rng() % 4 ? 16 : 512);
      s.erase(at, len);
      break;
    }
    case 4: {  // copy a range somewhere else
      size_t at = pick(rng, s.size()), len = 1 + pick(rng, 128);
      s.insert(pick(rng, s.size() + 1), s.substr(at, len));
      break;
    }
    case 5:  // truncate
      s.resize(pick(rng, s.size() + 1));
      break;
    case 6: {  // the head of this one on the tail of another
      const std::string& other = corpus[pick(rng, corpus.size())];
      s = s.substr(0, pick(rng, s.size() + 1)) + other.substr(pick(rng, other.size() + 1));
      break;
    }
    case 7:  // a dictionary token, inserted or written over
      if (!vocab.tokens.empty()) {
        const std::string& t = vocab.tokens[pick(rng, vocab.tokens.size())];
        // The position may be the end itself. An overwrite replaces only what is left there, so a
        // token of 5 written 2 bytes before the end makes the string 3 longer.
        size_t at = pick(rng, s.size() + 1);
        if (rng() % 2) s.insert(at, t);
        else s.replace(at, std::min(t.size(), s.size() - at), t);
      }
      break;
    default: {  // random bytes inserted
      std::string junk(1 + pick(rng, 8), '\0');
      for (char& c : junk) c = static_cast<char>(rng() & 0xFF);
      s.insert(pick(rng, s.size() + 1), junk);
    }
  }
}

// ---- JSON ----

json random_value(Rng& rng, const Vocabulary& vocab, const std::vector<json*>& nodes) {
  const std::string word = vocab.words.empty() ? "x" : vocab.words[pick(rng, vocab.words.size())];
  switch (rng() % 20) {
    case 0: return nullptr;
    case 1: return rng() % 2 == 0;
    case 2: return static_cast<int>(rng() % 21) - 10;
    case 3: return 0.5;
    case 4: return -1;
    case 5: return 1e30;
    case 6: return -1e38;
    // Finite as a double but beyond the range of a float. The next cases sit at integer edges: one
    // past the largest int32, the largest uint64 and the smallest int64.
    case 7: return 1e300;
    case 8: return 2147483648.0;
    case 9: return 18446744073709551615ull;
    case 10: return -9223372036854775807ll - 1;
    case 11: return "";
    case 12: return word;
    case 13: return json::array();
    case 14: return json::object();
    case 15: return {1, 2, 3};
    // A list holding one pair that starts with a string becomes an object, here with a single null
    // member.
    case 16: return {{word, nullptr}};
    case 17: return std::string(1 + pick(rng, 300), 'a');
    // `nodes` must not be empty, and its pointers must still be valid: call this before changing
    // the tree.
    default: return *nodes[pick(rng, nodes.size())];  // a copy of some other part
  }
}

// Lists the parent before its children, so the root comes first. The pointers lead into the live
// tree and go stale once a container above them is changed.
void collect(json& j, std::vector<json*>& out) {
  out.push_back(&j);
  if (j.is_structured())
    for (auto& child : j) collect(child, out);
}

// Makes one change at a node drawn evenly from the whole tree. Where the drawn damage does not
// suit the node's type, the document stays as it was.
void damage_structure(json& doc, const Vocabulary& vocab, Rng& rng) {
  std::vector<json*> nodes;
  collect(doc, nodes);
  json& target = *nodes[pick(rng, nodes.size())];
  switch (rng() % 9) {
    case 0:
    case 1:  // replace a node
      target = random_value(rng, vocab, nodes);
      break;
    case 2:  // drop a member or an element
      if (target.is_object() && !target.empty()) {
        auto it = target.begin();
        std::advance(it, static_cast<long>(pick(rng, target.size())));
        target.erase(it);
      } else if (target.is_array() && !target.empty()) {
        target.erase(pick(rng, target.size()));
      }
      break;
    case 3:  // add a member with a known or unknown key
      if (target.is_object() && !vocab.words.empty())
        target[vocab.words[pick(rng, vocab.words.size())]] = random_value(rng, vocab, nodes);
      break;
    case 4:  // grow an array
      if (target.is_array()) {
        // The element is copied out first, because push_back() may move the array's storage.
        json item = target.empty() ? random_value(rng, vocab, nodes) : json(target[pick(rng, target.size())]);
        target.push_back(std::move(item));
      }
      break;
    case 5:  // repeat an element many times (counts and limits)
      if (target.is_array() && !target.empty()) {
        json copy = target[pick(rng, target.size())];
        for (int n = 50 + static_cast<int>(rng() % 200); n > 0; --n) target.push_back(copy);
      }
      break;
    case 6: {  // bury a node deep
      json deep = target;
      // Seven times in eight this adds 1 to 8 layers, otherwise 1 to 600, to probe recursion
      // limits.
      for (int n = 1 + static_cast<int>(rng() % (rng() % 8 ? 8 : 600)); n > 0; --n) deep = json::array({deep});
      target = std::move(deep);
      break;
    }
    case 7:  // a number nudged over an edge
      if (target.is_number()) {
        double v = target.get<double>();
        // Integers come back as floating point, so 3 + 1 is written as 4.0. A product that
        // overflows to infinity is written as null.
        const double nudged[] = {-v, v + 1, v - 1, v * 1e6, v / 1e6, 0, v + 0.5};
        target = nudged[pick(rng, std::size(nudged))];
      } else if (target.is_string() && !vocab.words.empty()) {
        target = vocab.words[pick(rng, vocab.words.size())];
      }
      break;
    default: {  // a copy of another part (maybe its own parent) in its place
      // The source may contain the target, so it is copied whole before the target is overwritten.
      json copy = *nodes[pick(rng, nodes.size())];
      target = std::move(copy);
    }
  }
}

// Needs four bytes from `at` on. The cast to uint8_t keeps bytes from 0x80 up from spreading their
// sign over the higher bits.
uint32_t read_le32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
  return v;
}

// ---- Ogg ----

uint32_t ogg_crc(const uint8_t* p, size_t n) {
  // Built once, on the first call: entry i is the remainder of byte i, worked out from the top bit
  // down. Ogg starts from 0 and does not invert the result, so the common zlib CRC-32 cannot stand
  // in for it.
  static const auto table = [] {
    std::vector<uint32_t> t(256);
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xFF];
  return crc;
}

}  // namespace

Vocabulary read_dictionary(const std::string& path) {
  Vocabulary v;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // First and last quote on the line: a name before the token is dropped, and escaped quotes
    // stay inside it.
    size_t open = line.find('"'), close = line.rfind('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
    std::string token;
    for (size_t i = open + 1; i < close; ++i) {
      if (line[i] != '\\' || i + 1 >= close) {
        token += line[i];
      } else if (line[i + 1] == 'x' && i + 3 < close) {
        token += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
        // With the loop's own step this passes all four characters of \xNN.
        i += 3;
      } else {
        token += line[++i];
      }
    }
    v.tokens.push_back(token);
    // A token that carries its own quotes, such as "mass" in quotes, gives the bare word mass;
    // others are kept unchanged.
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') token = token.substr(1, token.size() - 2);
    v.words.push_back(token);
  }
  return v;
}

void damage_bytes(std::string& s, std::span<const std::string> corpus, const Vocabulary& vocab, Rng& rng) {
  one_byte_damage(s, corpus, vocab, rng);
}

bool damage_json(std::string& s, const Vocabulary& vocab, Rng& rng) {
  // With exceptions switched off, invalid text yields a discarded value instead of a throw.
  json doc = json::parse(s, nullptr, false);
  if (doc.is_discarded()) return false;
  damage_structure(doc, vocab, rng);
  s = chance(rng, 4) ? doc.dump(1) : doc.dump();
  return true;
}

bool damage_glb(std::string& s, const Vocabulary& vocab, Rng& rng) {
  if (s.size() < 20 || s.compare(0, 4, "glTF") != 0) return false;
  const uint32_t json_len = read_le32(s, 12);
  // The size check above keeps s.size() - 20 from wrapping below zero.
  if (read_le32(s, 16) != 0x4E4F534Au || json_len > s.size() - 20) return false;
  std::string text = s.substr(20, json_len);
  std::string rest = s.substr(20 + json_len);
  if (!damage_json(text, vocab, rng)) return false;
  while (text.size() % 4) text += ' ';
  std::string out = s.substr(0, 12);
  // The total counts the header, the chunk head, the padded text and all later chunks: 32 bytes of
  // text and 100 of rest give 12 + 8 + 32 + 100 = 152.
  write_le(out, 8, static_cast<uint32_t>(12 + 8 + text.size() + rest.size()), 4);
  std::string head(8, '\0');
  write_le(head, 0, static_cast<uint32_t>(text.size()), 4);
  write_le(head, 4, 0x4E4F534Au, 4);
  s = out + head + text + rest;
  return true;
}

void fix_ogg_checksums(uint8_t* data, size_t size) {
  size_t at = 0;
  while (at + 27 <= size) {
    if (std::memcmp(data + at, "OggS", 4) != 0) {
      // Damage may have shifted the pages, so the search moves on a byte at a time until the next
      // page mark.
      ++at;
      continue;
    }
    const size_t segments = data[at + 26];
    if (at + 27 + segments > size) return;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += data[at + 27 + i];
    // Each segment size is one byte in the table after the header. Two segments of 255 and 10 give
    // 27 + 2 + 265 = 294.
    const size_t len = 27 + segments + body;
    if (at + len > size) return;
    // The checksum is defined over the page with its own field zeroed, so clearing must come
    // before the sum.
    std::memset(data + at + 22, 0, 4);
    const uint32_t crc = ogg_crc(data + at, len);
    for (int i = 0; i < 4; ++i) data[at + 22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    at += len;
  }
}

namespace {

std::string mutate_once(const std::string& seed, std::span<const std::string> corpus, const Vocabulary& vocab,
                        Rng& rng) {
  std::string s = seed;
  // Asked of the seed, since the damage below may destroy the mark at the start.
  const bool ogg = seed.compare(0, 4, "OggS") == 0;
  for (int rounds = 1 + static_cast<int>(rng() % 3); rounds > 0; --rounds) {
    // Structure-aware damage where the bytes have a structure, byte damage always possible.
    if (rng() % 3 != 0 && (damage_json(s, vocab, rng) || damage_glb(s, vocab, rng))) continue;
    damage_bytes(s, corpus, vocab, rng);
  }
  // Most Ogg damage would stop at the first checksum; mend them so the rest reaches Vorbis.
  if (ogg && rng() % 4 != 0) fix_ogg_checksums(reinterpret_cast<uint8_t*>(s.data()), s.size());
  return s;
}

}  // namespace

std::string mutate(const std::string& seed, std::span<const std::string> corpus, const Vocabulary& vocab, Rng& rng) {
  // Grown documents are worth trying, but a few of them would eat the whole time budget.
  const size_t limit = std::max<size_t>(16384, seed.size() * 2);
  // Up to four tries, each going on from where the generator stands. Only the fourth may be over
  // the limit, and it is cut: a seed of 10000 bytes allows 20000, one of 100 bytes allows 16384.
  for (int attempt = 0;; ++attempt) {
    std::string s = mutate_once(seed, corpus, vocab, rng);
    if (s.size() <= limit || attempt == 3) return s.substr(0, limit);
  }
}

}  // namespace fuzz
