#pragma once
// Readers for the cross-promotion server's files and the geo-IP answer. Server files are outside
// input: every reader bounds what it keeps and never reads past what it was given.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::ads {

// Pieces of a link or ID list: split at "," (and at line breaks when `also_lines`), trimmed of
// surrounding blanks and line breaks (a link that starts with a line break cannot be opened),
// empty pieces dropped, at most `max_pieces` kept.
std::vector<std::string> split_list(std::string_view text, bool also_lines, size_t max_pieces = 256);

// The country name of the geo-IP service's JSON answer ({"country": "France", ...}; "country_name"
// is accepted too). Empty when the answer has no usable name.
std::string country_from_geo_answer(std::string_view text);

// A small-entry ID split in its two parts: "com-alpha-beta-gamma" -> part1 "com-alpha",
// part2 "beta-gamma". Nothing when the ID has fewer than three dash-separated parts or carries
// anything but letters, digits, ".", "_" and "-" (it becomes a path on the server).
struct GameIdParts {
  std::string part1, part2;
};
std::optional<GameIdParts> split_game_id(std::string_view id);

// An entry's details page: its store link and display name. Nothing when either is missing.
struct EntryDetails {
  std::string link, name;
};
std::optional<EntryDetails> parse_entry_details(std::string_view text);

// The text after the first "=" of a store link ("" when there is none): the promoted package.
std::string promoted_package(std::string_view link);

}  // namespace game::ads
