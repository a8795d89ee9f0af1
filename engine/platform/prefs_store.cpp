#include "engine/platform/prefs_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/platform/internal/prefs_log.h"
#include "engine/platform/internal/prefs_sqlite.h"
#include "engine/platform/prefs_flush.h"

namespace eng {

namespace {

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// written with and never converts it. SQLite cannot hold a NaN (it binds as NULL), so a float
// stored as NULL means NaN.
constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value"
    ") WITHOUT ROWID";
constexpr std::string_view kSelectAll = "SELECT key, type, value FROM prefs";
constexpr std::string_view kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr std::string_view kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// How long a write waits for another process that holds the file's write lock (there should be
// none: only the game opens its store).
constexpr int kBusyTimeoutMs = 1000;

// The file's content does not make sense as a store although SQLite read it without complaint.
struct Damaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const char* type_name(const PrefsValue& v) {
  static constexpr const char* names[] = {"int", "float", "string"};
  return names[v.index()];
}

const char* a_type_name(const PrefsValue& v) {
  static constexpr const char* names[] = {"an int", "a float", "a string"};
  return names[v.index()];
}

std::string in_quotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// Same stored value: floats compare by bits, so 0 and -0 differ and NaN equals NaN.
bool same_value(const PrefsValue& a, const PrefsValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

// Reads one row's type and value columns; nothing when they do not form a value we could have written.
std::optional<PrefsValue> decode(const sqlite::Statement& row, int type_column, int value_column) {
  const std::string_view type = row.column_text(type_column);
  const int storage = row.column_type(value_column);
  if (type == "int" && storage == SQLITE_INTEGER) {
    const std::int64_t v = row.column_int(value_column);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
  }
  if (type == "float") {
    // An integer is accepted too: that is what a hand edit in the sqlite3 shell leaves behind.
    if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
      return static_cast<float>(row.column_double(value_column));
    if (storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return std::nullopt;
  }
  if (type == "string" && storage == SQLITE_TEXT) return std::string(row.column_text(value_column));
  return std::nullopt;
}

std::string utc_timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path p = file;
  p += suffix;
  return p;
}

// A name beside the file, "<file><kind><UTC time>" (then "-2", "-3", ...), that neither the file nor
// its write-ahead log takes yet.
std::filesystem::path free_name_beside(const std::filesystem::path& file, std::string_view kind) {
  std::error_code ec;
  const auto taken = [&ec](const std::filesystem::path& p) {
    return std::filesystem::exists(p, ec) || std::filesystem::exists(with_suffix(p, "-wal"), ec);
  };
  const std::string base = std::string(kind) + utc_timestamp();
  std::filesystem::path name = with_suffix(file, base);
  for (int n = 2; taken(name); ++n) name = with_suffix(file, base + "-" + std::to_string(n));
  return name;
}

// Copies the store file and its write-ahead log, exactly as they are, to a free name of the kind;
// `problem` says why not when it could not.
std::filesystem::path copy_aside(const std::filesystem::path& file, std::string_view kind, std::string& problem) {
  const std::filesystem::path copy = free_name_beside(file, kind);
  std::error_code ec;
  std::filesystem::copy_file(file, copy, ec);
  const std::filesystem::path log = with_suffix(file, "-wal");
  if (!ec && std::filesystem::exists(log, ec)) std::filesystem::copy_file(log, with_suffix(copy, "-wal"), ec);
  if (ec) {
    problem = ec.message();
    std::filesystem::remove(copy, ec);
    std::filesystem::remove(with_suffix(copy, "-wal"), ec);
  }
  return copy;
}

// What a row's value column holds, for the log: "text 'lots'", "integer 1099511627776", ...
std::string describe_stored(const sqlite::Statement& row, int column) {
  switch (row.column_type(column)) {
    case SQLITE_INTEGER: return "found the integer " + std::to_string(row.column_int(column));
    case SQLITE_FLOAT: return "found the real number " + std::to_string(row.column_double(column));
    case SQLITE_TEXT: {
      constexpr std::size_t kShown = 40;
      const std::string_view text = row.column_text(column);
      return "found the text " + in_quotes(text.substr(0, kShown)) + (text.size() > kShown ? "..." : "");
    }
    case SQLITE_NULL: return "found no value";
    default: return "found binary data";
  }
}

// Moves a damaged store (and its write-ahead log, which would otherwise be replayed into the next,
// fresh file) to "<file>.corrupt-<UTC time>" and says what happened, for the error message.
std::string set_aside(const std::filesystem::path& file, const std::string& damage) {
  // Already reporting one failure: the checks here must not throw a second, vaguer one.
  std::error_code ec;
  const std::filesystem::path aside = free_name_beside(file, ".corrupt-");

  const std::string what = "settings store " + in_quotes(file.string()) + " is damaged (" + damage + ")";
  std::filesystem::rename(file, aside, ec);
  if (ec) return what + "; could not move it aside to " + in_quotes(aside.string()) + " (" + ec.message() +
                   "), so it was left where it is";
  for (const char* companion : {"-wal", "-shm"}) {
    const std::filesystem::path from = with_suffix(file, companion);
    if (!std::filesystem::exists(from, ec)) continue;
    std::filesystem::rename(from, with_suffix(aside, companion), ec);
    if (ec) return what + "; moved it aside to " + in_quotes(aside.string()) + " but could not move its " +
                   companion + " file (" + ec.message() + "); remove that before opening again";
  }
  return what + "; moved it aside to " + in_quotes(aside.string()) +
         " (kept as it was); opening the store again starts it empty";
}

}  // namespace

struct PrefsStore::Backend {
  Backend(const std::filesystem::path& file, PrefsDurability durability) : name(file.string()), db(name) {
    sqlite3_busy_timeout(db.handle(), kBusyTimeoutMs);
    // Closing a connection folds the log into the file; a file found damaged must be set aside as
    // it was found, so that waits until the store has loaded (see loaded()).
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (db.read_only()) throw sqlite::Failure(SQLITE_READONLY, "the file is read-only");
    // Checked before anything is written, so a damaged file is set aside exactly as it was found.
    if (const std::string verdict = db.query_text("PRAGMA integrity_check"); verdict != "ok")
      throw Damaged("integrity check: " + verdict);
    const std::string mode = db.query_text("PRAGMA journal_mode = WAL");
    if (mode != "wal" && mode != "memory")
      throw sqlite::Failure(SQLITE_ERROR, "cannot use write-ahead logging (journal mode stays " + mode + ")");
    // In WAL mode NORMAL syncs only at checkpoints: a commit is in the log (the OS holds it) before
    // the write returns, which is all that a killed process needs; FULL also flushes every commit.
    db.exec(durability == PrefsDurability::survive_power_loss ? "PRAGMA synchronous = FULL"
                                                              : "PRAGMA synchronous = NORMAL");
    db.exec(kCreateTable);
    upsert.emplace(db.handle(), kUpsert);
    delete_one.emplace(db.handle(), kDeleteOne);
    // IMMEDIATE takes the write lock at once, so a group never half-runs before finding it taken.
    begin.emplace(db.handle(), "BEGIN IMMEDIATE");
    commit.emplace(db.handle(), "COMMIT");
  }

  void loaded() { sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr); }

  void save(std::string_view key, const PrefsValue& value) {
    struct ResetOnExit {
      sqlite::Statement& s;
      ~ResetOnExit() { s.reset(); }
    } reset{*upsert};
    upsert->bind_text(1, key);
    upsert->bind_text(2, type_name(value));
    if (const int* i = std::get_if<int>(&value)) {
      upsert->bind_int(3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      if (std::isnan(*f))
        upsert->bind_null(3);
      else
        upsert->bind_double(3, *f);
    } else {
      upsert->bind_text(3, std::get<std::string>(value));
    }
    upsert->step();
  }

  // Every value of the batch in one transaction: all of them are on the file when this returns,
  // or (it throws) none of them.
  void save_all(const KeyMap<PrefsValue>& batch) {
    if (batch.size() == 1) {  // autocommit is one transaction already
      save(batch.begin()->first, batch.begin()->second);
      return;
    }
    begin->step();
    begin->reset();
    try {
      for (const auto& [key, value] : batch) save(key, value);
      commit->step();
      commit->reset();
    } catch (...) {
      commit->reset();
      // Leaves the file as the last commit made it; if even that fails SQLite has rolled back itself.
      if (!sqlite3_get_autocommit(db.handle())) sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  void remove(const std::vector<std::string>& keys) {
    begin->step();
    begin->reset();
    try {
      for (const std::string& key : keys) {
        delete_one->bind_text(1, key);
        delete_one->step();
        delete_one->reset();
      }
      commit->step();
      commit->reset();
    } catch (...) {
      delete_one->reset();
      commit->reset();
      if (!sqlite3_get_autocommit(db.handle())) sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  std::string name;
  sqlite::Connection db;  // declared before the statements: they must be finalised first
  std::optional<sqlite::Statement> upsert;
  std::optional<sqlite::Statement> delete_one;
  std::optional<sqlite::Statement> begin;
  std::optional<sqlite::Statement> commit;
};

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
  if (!backend_ || unsaved_.empty()) return;
  try {
    backend_->save_all(unsaved_);
    return;
  } catch (const sqlite::Failure& failure) {
    std::string keys;
    for (const auto& [key, value] : unsaved_) keys += (keys.empty() ? "" : ", ") + in_quotes(key);
    prefs_log("settings store " + in_quotes(backend_->name) + " still cannot be saved (" + failure.what() +
              "); these values are lost: " + keys);
  }
}

std::unique_ptr<PrefsStore> PrefsStore::open(const std::filesystem::path& file) {
  return open(file, PrefsDurability::survive_process_kill);
}

std::unique_ptr<PrefsStore> PrefsStore::open_in_memory() { return open(":memory:"); }

std::unique_ptr<PrefsStore> PrefsStore::open(const std::filesystem::path& file, PrefsDurability durability) {
  std::unique_ptr<PrefsStore> store(new PrefsStore());
  std::string damage;
  try {
    store->backend_ = std::make_unique<Backend>(file, durability);
    store->load();
    store->backend_->loaded();
    return store;
  } catch (const sqlite::Failure& failure) {
    if (!failure.means_damage())
      throw PrefsError("cannot open settings store " + in_quotes(file.string()) + ": " + failure.what());
    damage = failure.what();
  } catch (const Damaged& damaged) {
    damage = damaged.what();
  }
  store.reset();  // close the file before moving it
  throw PrefsError(set_aside(file, damage));
}

void PrefsStore::load() {
  sqlite::Statement all(backend_->db.handle(), kSelectAll);
  std::vector<std::string> unreadable, why;
  while (all.step()) {
    std::string key(all.column_text(0));
    std::optional<PrefsValue> value = decode(all, 1, 2);
    if (!value) {
      why.push_back("key " + in_quotes(key) + " has no readable " + std::string(all.column_text(1)) + " value (" +
                    describe_stored(all, 2) + ")");
      unreadable.push_back(std::move(key));
      continue;
    }
    cache_.emplace(std::move(key), std::move(*value));
  }
  if (!unreadable.empty()) drop_unreadable(unreadable, why);
}

// One bad value must not cost the player everything else: keep a copy of the file as it was, then
// take the unreadable rows out so the next start does not meet them again.
void PrefsStore::drop_unreadable(const std::vector<std::string>& keys, const std::vector<std::string>& why) {
  const std::string kept = std::to_string(cache_.size()) + " other values are kept";
  for (const std::string& line : why) prefs_log(line + "; dropped it, " + kept);
  const std::filesystem::path file = backend_->name;
  std::string copy_problem;
  const std::filesystem::path copy = copy_aside(file, ".unreadable-", copy_problem);
  if (!copy_problem.empty()) {
    // Without a copy the rows stay on the file (unread); a later write of the key replaces them.
    prefs_log("could not keep a copy of settings store " + in_quotes(file.string()) + " (" + copy_problem +
              "), so its unreadable rows were left on the file");
    return;
  }
  try {
    backend_->remove(keys);
  } catch (const sqlite::Failure& failure) {
    prefs_log("could not remove the unreadable rows from " + in_quotes(file.string()) + ": " + failure.what());
  }
  prefs_log("the settings store as it was found is kept at " + in_quotes(copy.string()));
}

template <typename T>
const T* PrefsStore::find(std::string_view key) const {
  retry_if_due();
  const auto it = cache_.find(key);
  if (it == cache_.end()) return nullptr;
  if (const T* v = std::get_if<T>(&it->second)) return v;
  if (!warned_type_mismatch_.contains(key)) {
    warned_type_mismatch_.emplace(key);
    prefs_log("key " + in_quotes(key) + " holds " + a_type_name(it->second) + " but was read as " +
              a_type_name(PrefsValue(T{})) + "; returning the caller's default");
  }
  return nullptr;
}

int PrefsStore::get_int(std::string_view key, int def) const {
  const int* v = find<int>(key);
  return v ? *v : def;
}

float PrefsStore::get_float(std::string_view key, float def) const {
  const float* v = find<float>(key);
  return v ? *v : def;
}

std::string PrefsStore::get_string(std::string_view key, std::string_view def) const {
  const std::string* v = find<std::string>(key);
  return v ? *v : std::string(def);
}

bool PrefsStore::has_key(std::string_view key) const {
  retry_if_due();
  return cache_.find(key) != cache_.end();
}

void PrefsStore::set_int(std::string_view key, int v) { write(key, v); }
void PrefsStore::set_float(std::string_view key, float v) { write(key, v); }
void PrefsStore::set_string(std::string_view key, std::string_view v) { write(key, std::string(v)); }

void PrefsStore::write_group(const std::function<void()>& writes) {
  const std::size_t mark = group_undo_.size();
  ++group_depth_;
  try {
    writes();
  } catch (...) {
    undo_to(mark);
    --group_depth_;
    throw;
  }
  if (--group_depth_ > 0) return;  // the outer group commits
  group_undo_.clear();
  KeyMap<PrefsValue> batch = std::move(group_writes_);
  group_writes_.clear();
  if (!batch.empty()) commit(std::move(batch));
}

void PrefsStore::undo_to(std::size_t mark) {
  const auto restore = [](KeyMap<PrefsValue>& map, const std::string& key, std::optional<PrefsValue>& before) {
    if (before)
      map.insert_or_assign(key, std::move(*before));
    else
      map.erase(key);
  };
  while (group_undo_.size() > mark) {
    Undo& u = group_undo_.back();
    restore(cache_, u.key, u.cache_before);
    restore(group_writes_, u.key, u.group_before);
    group_undo_.pop_back();
  }
}

void PrefsStore::write(std::string_view key, PrefsValue value) {
  const auto it = cache_.find(key);
  if (it != cache_.end() && same_value(it->second, value)) return;
  if (group_depth_ > 0) {
    const auto in_group = group_writes_.find(key);
    group_undo_.push_back({std::string(key), it != cache_.end() ? std::optional(it->second) : std::nullopt,
                           in_group != group_writes_.end() ? std::optional(in_group->second) : std::nullopt});
    cache_.insert_or_assign(std::string(key), value);
    group_writes_.insert_or_assign(std::string(key), std::move(value));
    return;
  }
  cache_.insert_or_assign(std::string(key), value);
  KeyMap<PrefsValue> batch;
  batch.emplace(std::string(key), std::move(value));
  commit(std::move(batch));
}

// Commits the batch together with whatever earlier failed commits left unsaved, in one transaction,
// so the file only ever moves from one state the game made to a later one.
void PrefsStore::commit(KeyMap<PrefsValue> batch) const {
  for (auto& [key, value] : unsaved_) batch.try_emplace(key, value);  // the newer value wins
  try {
    backend_->save_all(batch);
  } catch (const sqlite::Failure& failure) {
    unsaved_ = std::move(batch);
    next_retry_ = std::chrono::steady_clock::now() + retry_interval_;
    if (!failing_)
      prefs_log("could not save to settings store " + in_quotes(backend_->name) + " (" + failure.what() +
                "); keeping " + std::to_string(unsaved_.size()) +
                " value(s) in memory and trying again at the next write");
    failing_ = true;
    return;
  }
  if (failing_) {
    prefs_log("settings store " + in_quotes(backend_->name) + " saves again; " + std::to_string(batch.size()) +
              " value(s) held in memory reached the file");
    failing_ = false;
  }
  unsaved_.clear();
  prefs_committed();  // the platform may need to write the file back (the browser's storage)
}

bool PrefsStore::retry_unsaved() {
  if (!unsaved_.empty() && group_depth_ == 0) commit({});
  return unsaved_.empty();
}

void PrefsStore::retry_if_due() const {
  if (unsaved_.empty() || group_depth_ > 0 || std::chrono::steady_clock::now() < next_retry_) return;
  commit({});
}

std::vector<std::string> PrefsStore::keys() const {
  std::vector<std::string> all;
  all.reserve(cache_.size());
  for (const auto& [key, value] : cache_) all.push_back(key);
  std::sort(all.begin(), all.end());
  return all;
}

namespace {

// The shortest decimal that reads back as `f`, as the double of that decimal. Standard libraries
// without floating-point to_chars (the browser build's) search the precisions instead.
double shortest_decimal(float f) {
#if defined(__cpp_lib_to_chars)
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, f).ptr;
  double d = 0;
  std::from_chars(text, end, d);
  return d;
#else
  char text[32];
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(text, nullptr) == f) return std::strtod(text, nullptr);
  }
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
  return std::strtod(text, nullptr);
#endif
}

// The shortest decimal that reads back as the same float, carried as the double of that decimal so
// the JSON writer prints it as written.
nlohmann::json float_json(float f) {
  if (!std::isfinite(f)) return nullptr;
  return shortest_decimal(f);
}

}  // namespace

std::string PrefsStore::dump_json() const {
  nlohmann::json out = nlohmann::json::object();  // a sorted map: keys come out in order
  for (const auto& [key, value] : cache_) {
    if (const int* i = std::get_if<int>(&value))
      out[key] = *i;
    else if (const float* f = std::get_if<float>(&value))
      out[key] = float_json(*f);
    else
      out[key] = std::get<std::string>(value);
  }
  // Strings are whatever the game stored; bytes that are not UTF-8 are shown as U+FFFD.
  return out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string key(std::string_view a, int n, std::string_view b) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  std::string k;
  k.reserve(a.size() + static_cast<std::size_t>(end - digits) + b.size());
  k.append(a).append(digits, end).append(b);
  return k;
}

}  // namespace eng
