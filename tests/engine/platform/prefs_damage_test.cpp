// What the settings store does when its file is damaged or unreachable: it says so and never starts
// afresh over the old file; and when one value cannot be read, only that key goes.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>

#include "engine/platform/prefs_store.h"
#include "tests/engine/platform/sqlite_probe.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

using eng::PrefsError;
using eng::PrefsStore;
namespace fs = std::filesystem;

// Returns the whole file unaltered, or an empty string if it cannot be opened.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the next
// reader sees all the bytes.
void write_bytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Lists the direct entries by name; it neither enters subfolders nor looks at contents.
std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// The message of the PrefsError that opening throws ("" if it does not throw).
std::string open_error(const fs::path& file) {
  // The store returned by a successful open is dropped at once, so nothing stays open. An
  // exception of another type is not caught here and fails the test.
  try {
    PrefsStore::open(file);
  } catch (const PrefsError& e) {
    return e.what();
  }
  return "";
}

// A store holding enough rows to span many pages, closed.
void make_full_store(const fs::path& file) {
  auto store = PrefsStore::open(file);
  // The values alone come to 400 * 200 = 80,000 bytes. The store closes on return, so callers can
  // alter the file directly.
  for (int i = 0; i < 400; ++i) store->set_string(eng::key("row_", i), std::string(200, 'a' + i % 26));
}

// Leaves the first 4096 bytes alone, so the file still begins like a database and the damage lies
// further in. The fixed seed gives the same noise on each run.
void add_noise_after_first_page(const fs::path& file) {
  std::string bytes = read_bytes(file);
  std::mt19937 noise(7);
  for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(noise());
  write_bytes(file, bytes);
}

// One way to spoil a store. `inflict` must itself create the file at the path it is given, and may
// leave a "-wal" log beside it; `name` labels the failures of that case.
struct Damage {
  const char* name;
  std::function<void(const fs::path&)> inflict;
};

const std::vector<Damage>& damages() {
  static const std::vector<Damage> all = {
      {"not a database at all",
       [](const fs::path& f) {
         std::string text;
         // 200 lines of 15 bytes make 3000 bytes of text without the header that SQLite expects.
         for (int i = 0; i < 200; ++i) text += "total_coins=10\n";
         write_bytes(f, text);
       }},
      {"pages overwritten with noise",
       [](const fs::path& f) {
         make_full_store(f);
         add_noise_after_first_page(f);
       }},
      {"file cut short",
       [](const fs::path& f) {
         make_full_store(f);
         // The start of the file survives and still refers to pages that are no longer there.
         fs::resize_file(f, fs::file_size(f) / 3);
       }},
      {"damaged with a log of recent writes beside it",
       [](const fs::path& f) {
         // A copy taken while the store was open, so its log holds the latest writes; the log
         // covers only a few pages and the rest of the file is noise.
         const fs::path live = fs::path(f).replace_filename("live.db");
         make_full_store(live);
         // Closing the full store first lets SQLite fold its log into the main file, so after
         // reopening the new log holds little more than the "recent" write.
         auto store = PrefsStore::open(live);
         store->set_int("recent", 1);
         // Both copies are taken while `store` is open, because closing the last connection would
         // fold the log in and delete it. The noise then goes into the copied main file, and the
         // copied log stays whole.
         fs::copy_file(live, f);
         fs::copy_file(fs::path(live) += "-wal", fs::path(f) += "-wal");
         add_noise_after_first_page(f);
       }},
      {"the list of free pages damaged, which reading the rows never touches",
       [](const fs::path& f) {
         make_full_store(f);
         // The pattern matches row_1, row_10 to row_19 and row_100 to row_199: 111 rows of 200
         // characters, enough to empty whole pages.
         test::SqliteProbe(f).exec("DELETE FROM prefs WHERE key LIKE 'row_1%'");  // frees pages
         std::string bytes = read_bytes(f);
         // Reads an n-byte big-endian number, as SQLite's header stores them: bytes 0x10 0x00 give
         // 16 * 256 + 0 = 4096. The cast to unsigned char keeps bytes above 0x7f from turning
         // negative and filling the upper bits.
         const auto be = [&](std::size_t at, int n) {
           std::size_t v = 0;
           for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
           return v;
         };
         // The SQLite header keeps the page size at offset 16 and the number of the first
         // free-list page at offset 32, where 0 means there is none.
         const std::size_t page_size = be(16, 2), first_free_page = be(32, 4);
         ASSERT_NE(first_free_page, 0u) << "the set-up should have left free pages";
         // Pages count from 1, so page 5 of 4096 bytes starts at 4 * 4096 = 16384. The eight bytes
         // overwritten are the link to the next list page and the count of entries, which now
         // point far outside the file.
         for (std::size_t i = 0; i < 8; ++i) bytes[(first_free_page - 1) * page_size + i] = '\x7f';
         write_bytes(f, bytes);
       }},
  };
  return all;
}

TEST(PrefsDamage, ADamagedFileIsMovedAsideUntouchedAndReported) {
  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.name);
    test::TempDir dir;
    const fs::path file = dir / "prefs.db";
    const fs::path log = fs::path(file) += "-wal";
    damage.inflict(file);
    // Both snapshots must be taken before the store is opened, since opening is what moves the
    // files. An empty log_bytes stands for no log.
    const std::string damaged_bytes = read_bytes(file);
    const std::string log_bytes = fs::exists(log) ? read_bytes(log) : "";

    const std::string message = open_error(file);
    ASSERT_NE(message, "") << "opening a damaged store must throw PrefsError";
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find("damaged"), std::string::npos) << message;

    EXPECT_FALSE(fs::exists(file)) << "the damaged file must not stay where a fresh store would replace it";
    EXPECT_FALSE(fs::exists(log)) << "its log must go with it, or a fresh store would replay it";
    fs::path aside;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      // The moved log and shared-memory file share the prefix, so they are skipped to leave
      // `aside` on the database itself.
      if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
        aside = entry.path();
    }
    ASSERT_FALSE(aside.empty()) << "no set-aside file next to the store; message: " << message;
    EXPECT_NE(message.find(aside.string()), std::string::npos) << "the message must say where it went: " << message;
    EXPECT_TRUE(read_bytes(aside) == damaged_bytes) << "the set-aside file must be exactly what was found";
    if (!log_bytes.empty()) {
      EXPECT_TRUE(read_bytes(fs::path(aside) += "-wal") == log_bytes) << "and so must its log";
    }

    // Only now, by the caller's choice, does a fresh store begin.
    EXPECT_TRUE(PrefsStore::open(file)->keys().empty());
  }
}

TEST(PrefsDamage, SettingAsideTwiceKeepsBothDamagedFiles) {
  test::TempDir dir;
  const fs::path file = dir / "prefs.db";
  write_bytes(file, std::string(5000, 'x'));
  EXPECT_NE(open_error(file), "");
  // The first failed open has moved the old file away, so this creates a new file at the same path
  // and leaves the first damaged one alone.
  write_bytes(file, std::string(5000, 'y'));
  EXPECT_NE(open_error(file), "");  // within the same second: the names must not collide
  std::set<std::string> contents;
  for (const auto& entry : fs::directory_iterator(dir.path())) contents.insert(read_bytes(entry.path()));
  // Comparing the set of contents needs no knowledge of the names chosen, and a leftover file with
  // any other content would fail it too.
  EXPECT_EQ(contents, (std::set<std::string>{std::string(5000, 'x'), std::string(5000, 'y')}));
}

TEST(PrefsDamage, AnUnreachablePathIsReportedAndNothingIsTouched) {
  struct Case {
    const char* name;
    const char* relative_path;
    std::function<void(const test::TempDir&)> prepare;
  };
  const Case cases[] = {
      {"missing folder", "no_such_folder/prefs.db", [](const test::TempDir&) {}},
      {"the path is a folder", "a_folder", [](const test::TempDir& d) { fs::create_directory(d / "a_folder"); }},
      {"a file stands where a folder should be", "plain_file/prefs.db",
       [](const test::TempDir& d) { write_bytes(d / "plain_file", "keep me"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    c.prepare(dir);
    // Taken after prepare(), so the folder or file the case sets up counts as already there.
    const std::set<std::string> before = names_in(dir.path());
    const fs::path file = dir / c.relative_path;

    const std::string message = open_error(file);
    // Also catches an open that wrongly succeeds: the message is then empty and the path is not
    // found in it.
    EXPECT_NE(message.find(file.string()), std::string::npos) << "message: '" << message << "'";
    EXPECT_NE(message.find("cannot open"), std::string::npos) << message;
    EXPECT_EQ(names_in(dir.path()), before) << "nothing may be created, moved or removed";
  }
}

// The copies kept of a store whose values could not all be read (without their logs).
std::vector<fs::path> copies_in(const fs::path& dir) {
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.db.unreadable-") && !name.ends_with("-wal")) copies.push_back(entry.path());
  }
  return copies;
}

// One unreadable value drops that key alone: the rest is kept, the file as found is copied aside
// once, and the next start finds a clean store.
TEST(PrefsDamage, AnUnreadableValueDropsOnlyThatKeyAndKeepsACopyOnce) {
  struct Case {
    const char* name;
    std::set<std::string> dropped;
    const char* sql;  // what an outside hand did to the rows
  };
  // Each UPDATE changes `value` and leaves the row's `type` column as it was, so the two disagree.
  // 1099511627776 is 2 to the power 40, which SQLite's 64-bit integers hold but an int does not.
  const Case cases[] = {
      {"text under an int key", {"total_coins"}, "UPDATE prefs SET value = 'lots' WHERE key = 'total_coins'"},
      {"an int beyond 32 bits", {"total_coins"}, "UPDATE prefs SET value = 1099511627776 WHERE key = 'total_coins'"},
      {"text under a float key", {"sen_value"}, "UPDATE prefs SET value = 'fast' WHERE key = 'sen_value'"},
      {"a number under a string key", {"Music"}, "UPDATE prefs SET value = 3 WHERE key = 'Music'"},
      {"two bad rows at once", {"total_coins", "Music"},
       "UPDATE prefs SET value = 'x' WHERE key = 'total_coins'; UPDATE prefs SET value = 3 WHERE key = 'Music'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path file = dir / "prefs.db";
    {
      // The inner block closes this store before the rows are changed from outside, so the edit
      // and the byte snapshot after it work on a file nobody else has open.
      auto store = PrefsStore::open(file);
      store->set_int("total_coins", 10);
      store->set_int("levels_unlocked", 7);
      store->set_float("sen_value", 0.5f);
      store->set_string("Music", "no");
    }
    test::SqliteProbe(file).exec(c.sql);
    const std::string found_bytes = read_bytes(file);

    // The capture has to start before open(), because the complaints are written while the file is
    // being read.
    testing::internal::CaptureStderr();
    auto store = PrefsStore::open(file);
    const std::string log = testing::internal::GetCapturedStderr();
    for (const std::string key : {"total_coins", "levels_unlocked", "sen_value", "Music"}) {
      if (c.dropped.contains(key)) {
        EXPECT_FALSE(store->has_key(key)) << key << ": an unreadable key reads as absent";
        EXPECT_NE(log.find(key), std::string::npos) << "the log names " << key << ": " << log;
      } else {
        EXPECT_TRUE(store->has_key(key)) << key << ": every other value is kept";
      }
    }
    EXPECT_EQ(store->get_int("levels_unlocked"), 7);

    const std::vector<fs::path> copies = copies_in(dir.path());
    ASSERT_EQ(copies.size(), 1u) << "one copy of the file as it was found";
    EXPECT_TRUE(read_bytes(copies[0]) == found_bytes) << "the copy is the file exactly as found";
    EXPECT_NE(log.find(copies[0].string()), std::string::npos) << "the log says where the copy is: " << log;

    store->set_int("total_coins", 12);  // usable as ever
    // Closes the store before the second capture begins, so the open that follows stands for a new
    // start and second_log holds its output alone.
    store.reset();
    testing::internal::CaptureStderr();
    auto again = PrefsStore::open(file);
    const std::string second_log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(second_log, "") << "the next start finds nothing to complain about";
    EXPECT_EQ(again->get_int("levels_unlocked"), 7);
    // Holds in each case: where total_coins had been dropped the 12 created it anew, elsewhere it
    // replaced the 10.
    EXPECT_EQ(again->get_int("total_coins"), 12);
    EXPECT_EQ(copies_in(dir.path()).size(), 1u) << "no second copy";
  }
}

}  // namespace
