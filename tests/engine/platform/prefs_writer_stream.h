#pragma once
// The numbered stream of writes that prefs_writer makes and the kill test checks: both sides derive
// the key and value of write i of round r from here, so the test knows what every acknowledged
// write must have left on the file. The three types take turns.

#include <cstring>
#include <string>
#include <variant>

#include "engine/platform/prefs_store.h"

namespace test {

inline std::string stream_key(int round, int i) { return eng::key(eng::key("kill_", round, "_n"), i); }
inline std::string progress_key(int round) { return eng::key("kill_", round, "_progress"); }

inline eng::PrefsValue stream_value(int round, int i) {
  switch (i % 3) {
    case 0:
      return (i % 2 ? -1 : 1) * (round * 1'000'000 + i);
    case 1:
      return static_cast<float>(i) * 0.25f + static_cast<float>(round);
    default:
      return std::string(static_cast<std::size_t>(i % 40), 'x') + std::to_string(round) + ":" + std::to_string(i);
  }
}

inline void store_value(eng::PrefsStore& store, const std::string& key, const eng::PrefsValue& value) {
  if (const int* v = std::get_if<int>(&value))
    store.set_int(key, *v);
  else if (const float* f = std::get_if<float>(&value))
    store.set_float(key, *f);
  else
    store.set_string(key, std::get<std::string>(value));
}

// Reads the key with the value's type; exact for floats (bit for bit, so NaN and -0 count).
inline bool holds(const eng::PrefsStore& store, const std::string& key, const eng::PrefsValue& value) {
  if (!store.has_key(key)) return false;
  if (const int* v = std::get_if<int>(&value)) return store.get_int(key, ~*v) == *v;
  if (const float* f = std::get_if<float>(&value)) {
    const float got = store.get_float(key, 12345.f);
    return std::memcmp(&got, f, sizeof got) == 0;
  }
  const std::string& s = std::get<std::string>(value);
  return store.get_string(key, s + "?") == s;
}

}  // namespace test
