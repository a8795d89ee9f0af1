#pragma once
// A PNG's chunk list, walked before the bytes go to the image decoder: the decoder grows its buffer
// to whatever length a data chunk claims before it finds the bytes are not there, so a small
// damaged file could make it ask for gigabytes. Header-only: every PNG reader of the engine uses it.
#include <cstdint>
#include <string_view>

namespace eng::render {

// False when a chunk (length, type, data, checksum) claims more bytes than the file has left.
inline bool png_chunks_fit(std::string_view png) {
  size_t at = 8;
  while (at + 8 <= png.size()) {  // a length and a type: the decoder acts on those alone
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(png[at + i])); };
    const uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    if (uint64_t{at} + 12 + length > png.size()) return false;
    if (png.substr(at + 4, 4) == "IEND") return true;
    at += 12 + static_cast<size_t>(length);
  }
  return true;  // a few stray bytes at the end: the decoder reports that itself
}

}  // namespace eng::render
