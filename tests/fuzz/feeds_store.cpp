// The settings store's file, as a device may hold it after a crash, a full disk or a hand edit.
#include <system_error>

#include "engine/platform/prefs_store.h"
#include "tests/fuzz/feed.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// A fresh folder for each input: a refused file is moved aside beside it, and a half-read one must
// never meet the next input's log.
fs::path store_folder() {
  const fs::path dir = scratch_assets() / "settings_store";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  return dir;
}

}  // namespace

Outcome feed_settings_store(std::string_view bytes) {
  const fs::path file = store_folder() / "prefs.db";
  write_file(file, bytes);
  std::unique_ptr<eng::PrefsStore> store;
  if (!parses<eng::PrefsError>([&] { store = eng::PrefsStore::open(file); }, file.string())) {
    // Whatever the damage, the bytes as found are still somewhere: in place, or set aside.
    std::size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) kept += fs::file_size(entry.path());
    require(kept >= bytes.size(), "a refused store file was lost");
    return Outcome::Refused;
  }
  // What was read holds together, takes a write, and comes back the same after reopening.
  const std::vector<std::string> keys = store->keys();
  for (const std::string& key : keys) require(store->has_key(key), "a listed key is absent: " + key);
  const std::string before = store->dump_json();
  require(!store->has_key("fuzz_probe"), "the probe key was already there");
  store->set_int("fuzz_probe", 7);
  require(store->unsaved_count() == 0, "a write to an accepted store did not reach the file");
  store.reset();
  std::unique_ptr<eng::PrefsStore> again;
  require(parses<eng::PrefsError>([&] { again = eng::PrefsStore::open(file); }, file.string()),
          "an accepted store could not be opened after one write");
  require(again->get_int("fuzz_probe") == 7, "the write was lost on reopening");
  require(again->keys().size() == keys.size() + 1, "keys came or went on reopening");
  return Outcome::Parsed;
}

}  // namespace fuzz
