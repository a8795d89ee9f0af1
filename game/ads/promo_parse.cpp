/*
 * Turns text from the promotion server and the geo-IP service into bounded, checked values.
 * Readers report unusable input through an empty string or nullopt, never by an exception for
 * malformed JSON. Lists and entry details share split_list, while IDs and store links have
 * splitters of their own.
 */
#include "game/ads/promo_parse.h"

#include <nlohmann/json.hpp>

namespace game::ads {
namespace {

std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// above 0x7f can hold.
bool id_char(unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; }

}  // namespace

std::vector<std::string> split_list(std::string_view text, bool also_lines, size_t max_pieces) {
  std::vector<std::string> out;
  size_t start = 0;
  // Running i up to text.size() treats the end as a separator, so the last piece is kept too: "a,
  // ,b" gives "a" and "b".
  for (size_t i = 0; i <= text.size() && out.size() < max_pieces; ++i) {
    bool end = i == text.size() || text[i] == ',' || (also_lines && (text[i] == '\n' || text[i] == '\r'));
    if (!end) continue;
    std::string_view piece = trim(text.substr(start, i - start));
    // A piece over 2048 bytes is dropped whole, not cut, and does not count towards max_pieces.
    if (!piece.empty() && piece.size() <= 2048) out.emplace_back(piece);
    start = i + 1;
  }
  return out;
}

std::string country_from_geo_answer(std::string_view text) {
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return "";
  for (const char* key : {"country", "country_name"}) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) continue;
    std::string name = it->get<std::string>();
    if (name.empty() || name.size() > 64) continue;
    bool printable = true;
    // Only control characters are refused; bytes from 0x80 up pass, so UTF-8 names survive.
    for (unsigned char c : name) printable = printable && c >= 0x20 && c != 0x7f;
    if (printable) return name;
  }
  return "";
}

std::optional<GameIdParts> split_game_id(std::string_view id) {
  if (id.empty() || id.size() > 200) return std::nullopt;
  for (unsigned char c : id)
    if (!id_char(c)) return std::nullopt;
  size_t first = id.find('-');
  size_t second = first == std::string_view::npos ? first : id.find('-', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  GameIdParts p;
  p.part1 = std::string(id.substr(0, second));
  std::string_view rest = id.substr(second + 1);
  // The second part holds at most one dash: up to the dash after the next one.
  size_t a = rest.find('-');
  // For "a-b-c-d-e", part1 is "a-b", the rest is "c-d-e" and part2 becomes "c-d". Without a second
  // dash b is npos and substr takes the whole rest.
  size_t b = a == std::string_view::npos ? a : rest.find('-', a + 1);
  p.part2 = std::string(rest.substr(0, b));
  // Dots are legal characters, but ".." in a path would climb out of its folder.
  if (p.part2.empty() || p.part2 == "." || p.part2.find("..") != std::string::npos || p.part1.find("..") != std::string::npos)
    return std::nullopt;
  return p;
}

std::optional<EntryDetails> parse_entry_details(std::string_view text) {
  std::vector<std::string> pieces = split_list(text, true, 4);
  if (pieces.size() < 2) return std::nullopt;
  if (pieces[1].size() > 128) pieces[1].resize(128);
  return EntryDetails{pieces[0], pieces[1]};
}

std::string promoted_package(std::string_view link) {
  // Split at "=" with empty pieces dropped; piece 1 is the package.
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t i = 0; i <= link.size(); ++i)
    if (i == link.size() || link[i] == '=') {
      // Dropping empty pieces makes "x==y" give "y", while "=x" has one piece and gives "".
      if (i > start) pieces.push_back(link.substr(start, i - start));
      start = i + 1;
    }
  return pieces.size() > 1 ? std::string(pieces[1]) : std::string();
}

}  // namespace game::ads
