#pragma once
// The persisted settings store: everything the game remembers between runs, as typed values under
// string keys (exact, case-sensitive). Reads come from memory and cost nanoseconds, so they may be
// made every frame; every Set is committed to the file before it returns, so a write survives the
// process being killed right after. Nothing is ever deleted.
//
// No write fails towards the game. When a commit fails (disk full, I/O error, the file locked by
// someone else) the value stays visible to every later read, one line goes to the log, and the
// store tries again at the next write and, while reads go on, every kRetryInterval; once
// storage works again everything the game wrote reaches the file in one commit. What is lost if the
// process dies while storage is still failing: the writes made since the failure began (the file
// keeps the last state it committed, whole).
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

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace eng {

// The store could not be opened or was damaged (opening only: writes never throw it).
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
  // it cannot be opened. A file SQLite cannot read as a database is first moved aside to
  // "<file>.corrupt-<UTC time>" and the message says where: the store never silently starts afresh
  // over a player's progress. A single value that cannot be read (text under an int key, an int
  // beyond 32 bits) drops only that key: the file as found is copied once to
  // "<file>.unreadable-<UTC time>", the key is logged and removed, every other value is kept.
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

  // Each commits before returning. A commit that fails keeps the value (see above) and never
  // throws. Setting the value a key already holds has nothing to commit.
  void set_int(std::string_view key, int v);
  void set_float(std::string_view key, float v);
  void set_string(std::string_view key, std::string_view v);

  bool has_key(std::string_view key) const;

  // Related writes made at one moment (a level's reward, a purchase and what it buys): every set
  // made inside `writes` lands together or not at all, in one SQLite transaction. Reads inside see
  // the group's writes at once. A group inside a group joins the outer one. If `writes` throws,
  // every set it made is undone (the cache shows the values from before) and the exception goes on.
  void write_group(const std::function<void()>& writes);

  // Writes held in memory after a failed commit (0 when the file has everything).
  std::size_t unsaved_count() const { return unsaved_.size(); }
  // Tries to commit the held writes now; true when nothing is left unsaved.
  bool retry_unsaved();

  // How long reads wait after a failed commit before one of them tries again (writes always try).
  static constexpr std::chrono::milliseconds kRetryInterval{2000};
  void set_retry_interval(std::chrono::milliseconds interval) { retry_interval_ = interval; }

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

  // What a set inside a group replaced, to undo it when the group throws.
  struct Undo {
    std::string key;
    std::optional<PrefsValue> cache_before;
    std::optional<PrefsValue> group_before;
  };

  PrefsStore();
  void load();
  void drop_unreadable(const std::vector<std::string>& keys, const std::vector<std::string>& why);
  void write(std::string_view key, PrefsValue value);
  void commit(KeyMap<PrefsValue> batch) const;
  void retry_if_due() const;
  void undo_to(std::size_t mark);
  template <typename T>
  const T* find(std::string_view key) const;

  std::unique_ptr<Backend> backend_;
  KeyMap<PrefsValue> cache_;
  mutable std::unordered_set<std::string, KeyHash, std::equal_to<>> warned_type_mismatch_;
  // Written to the cache but not yet on the file; retried by reads too, hence mutable.
  mutable KeyMap<PrefsValue> unsaved_;
  mutable bool failing_ = false;
  mutable std::chrono::steady_clock::time_point next_retry_{};
  std::chrono::milliseconds retry_interval_ = kRetryInterval;
  int group_depth_ = 0;
  KeyMap<PrefsValue> group_writes_;
  std::vector<Undo> group_undo_;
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
