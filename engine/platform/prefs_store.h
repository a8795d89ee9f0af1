#pragma once
// The persisted settings store: everything the game remembers between runs, as typed values under
// string keys (exact, case-sensitive). Reads come from memory and cost nanoseconds, so they may be
// made every frame; every Set is committed to the file before it returns, so a write survives the
// process being killed right after. Nothing is ever deleted.
//
//   auto store = eng::PrefsStore::open(eng::default_data_dir("sniper") / "prefs.db");
//   eng::set_prefs(std::move(store));
//   int coins = eng::prefs().get_int("total_coins");          // 0 when absent
//   eng::prefs().set_int(eng::key("weapon_", 3, "_damage"), 2);  // "weapon_3_damage"
//
// One key holds one type at a time. Reading a key as another type than it holds returns the
// caller's default (and logs a warning once per key): the game always reads a key with the type it
// wrote, so a mismatch is a bug to notice, never a value to reinterpret. Writing a key with a new
// type replaces the old value.
//
// Not thread-safe: the store belongs to the main thread (web results are handed to it there).

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace eng {

// The store could not be opened, was damaged, or could not save a write.
class PrefsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a committed write survives. Both survive the process being killed at any moment (the data
// has reached the operating system); only survive_power_loss also waits for the storage device,
// which costs a flush per write.
enum class PrefsDurability { survive_process_kill, survive_power_loss };

using PrefsValue = std::variant<int, float, std::string>;

class PrefsStore {
 public:
  // Opens (creating if absent) the store file. Throws PrefsError naming the path and the cause when
  // it cannot be opened. A damaged file is first moved aside to "<file>.corrupt-<UTC time>" and the
  // message says where: the store never silently starts afresh over a player's progress.
  static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file);
  static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file, PrefsDurability durability);
  // A store that lives only as long as the object; for tests and for running without a data folder.
  static std::unique_ptr<PrefsStore> open_in_memory();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int get_int(std::string_view key, int def = 0) const;
  float get_float(std::string_view key, float def = 0.f) const;
  std::string get_string(std::string_view key, std::string_view def = "") const;

  // Each commits before returning and throws PrefsError if it could not; the value read back is
  // then what the file holds. Setting the value a key already holds has nothing to commit.
  void set_int(std::string_view key, int v);
  void set_float(std::string_view key, float v);
  void set_string(std::string_view key, std::string_view v);

  bool has_key(std::string_view key) const;

  // Related writes made at one moment (a level's reward, a purchase and what it buys): every set
  // made inside `writes` lands together or not at all.
  void write_group(const std::function<void()>& writes);

  // Every key with its value as one JSON object, keys sorted. Floats are written in their shortest
  // exact form (0.8, not 0.800000011920929); NaN and infinities, which JSON lacks, become null.
  std::string dump_json() const;
  std::vector<std::string> keys() const;  // sorted

 private:
  struct Backend;
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  template <typename T>
  using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

  PrefsStore();
  void load();
  void write(std::string_view key, PrefsValue value);
  void resync_from_file(std::string_view key);
  template <typename T>
  const T* find(std::string_view key) const;

  std::unique_ptr<Backend> backend_;
  KeyMap<PrefsValue> cache_;
  mutable std::unordered_set<std::string, KeyHash, std::equal_to<>> warned_type_mismatch_;
};

// Joins the parts of a key built at run time; the number is written in decimal without leading
// zeros: key("weapon_", 12, "_stability") == "weapon_12_stability".
std::string key(std::string_view a, int n, std::string_view b = "");

// The game's store. If none was set, the first call opens an in-memory one and warns (once): small
// tests run on that, but a game that forgot to set its store would lose everything at exit.
PrefsStore& prefs();
// Installs the game's store (nullptr drops it; the next prefs() then opens an in-memory one).
void set_prefs(std::unique_ptr<PrefsStore> store);

}  // namespace eng
