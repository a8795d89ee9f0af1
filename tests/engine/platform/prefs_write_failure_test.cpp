// Writes never fail towards the game: when storage refuses a commit the value stays visible, one
// line is logged, and everything reaches the file once storage works again.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <memory>

#include "engine/platform/prefs_store.h"
#include "tests/engine/platform/fault_vfs.h"
#include "tests/engine/platform/sqlite_probe.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

using eng::PrefsStore;
namespace fs = std::filesystem;

// The shim must be the file layer before any store of these tests opens its file.
const bool shim_ready = (test::FaultVfs::install(), true);

// Sets the soft file size limit for as long as it lives; writes past it fail with EFBIG instead of
// the default signal, which is how a full disk looks to SQLite.
class FileSizeLimit {
 public:
  // SIGXFSZ is ignored before the limit drops. With the default action, the first write past the
  // limit would kill the test process instead of returning an error to SQLite.
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without special rights.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  // Undoes the steps in reverse: the limit goes back first, so no write can hit it once the old
  // signal action is in force.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};

// Every write of the file layer fails with `code` while it lives.
class FailingStorage {
 public:
  // The fault code is a static that outlives this object and applies to whatever goes through the
  // shim. The destructor sets it to SQLITE_OK rather than to its former value, so two of these
  // must not be nested.
  explicit FailingStorage(int code) {
    EXPECT_TRUE(shim_ready);
    test::FaultVfs::fail_with = code;
  }
  ~FailingStorage() { test::FaultVfs::fail_with = SQLITE_OK; }
};

struct WriteFault {
  // Shown through SCOPED_TRACE when a check fails, because one loop runs the whole table.
  const char* name;
  // Makes writes to the store at `file` fail for as long as the returned holder lives.
  std::function<std::shared_ptr<void>(const fs::path& file)> begin;
};

// Each entry hides a different holder type behind shared_ptr<void>. The pointer remembers the
// deleter of the real type, so dropping it runs that type's destructor and ends the fault.
const std::vector<WriteFault>& write_faults() {
  static const std::vector<WriteFault> all = {
      {"the file may not grow (disk full)",
       [](const fs::path& file) -> std::shared_ptr<void> {
         // A file that does not exist counts as size 0, since the write-ahead log may be absent
         // and file_size would throw for it.
         const auto size_of = [](const fs::path& f) { return fs::exists(f) ? fs::file_size(f) : 0; };
         // The limit is the larger of the two sizes, so the larger file cannot grow at all and the
         // smaller only up to that size. With 4096 and 8192 bytes the limit is 8192. Writes inside
         // existing bytes still succeed, which is why the test uses a value too big to fit there.
         return std::make_shared<FileSizeLimit>(std::max(size_of(file), size_of(fs::path(file) += "-wal")));
       }},
      {"another process holds the write lock",
       [](const fs::path& file) -> std::shared_ptr<void> {
         // A second connection plays the other process, because SQLite locks work between
         // connections. BEGIN IMMEDIATE takes the write lock at once instead of at the first
         // write, and closing the connection rolls the open transaction back and frees the lock.
         auto holder = std::make_shared<test::SqliteProbe>(file);
         holder->exec("BEGIN IMMEDIATE");
         return holder;
       }},
      {"every write is an I/O error", [](const fs::path&) { return std::make_shared<FailingStorage>(SQLITE_IOERR_WRITE); }},
      {"the device reports itself full", [](const fs::path&) { return std::make_shared<FailingStorage>(SQLITE_FULL); }},
  };
  return all;
}

// What the file itself holds for a key, read beside the store ("" when absent).
std::string on_file(const fs::path& file, const std::string& key) {
  // The key is pasted into the SQL text, so it must not contain a single quote. The probe is a
  // temporary that closes its connection when the statement ends, so it holds no lock against the
  // store's next write.
  return test::SqliteProbe(file).text("SELECT value FROM prefs WHERE key = '" + key + "'");
}

// Moves on by one character after each hit, so overlapping matches count too: "aa" occurs twice in
// "aaa".
std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(PrefsWriteFailure, AFailedCommitKeepsTheValueAndSavesItOnceStorageIsBack) {
  const std::string big(1 << 20, 'z');  // needs many new pages wherever the file stands
  for (const WriteFault& fault : write_faults()) {
    SCOPED_TRACE(fault.name);
    test::TempDir dir;
    const fs::path file = dir / "prefs.db";
    auto store = PrefsStore::open(file);
    // Committed before the fault begins. This is the old value the file must still show after the
    // failed writes.
    store->set_int("total_coins", 10);
    {
      // The fault lasts until the end of this block, so the checks inside it run against failing
      // storage and the ones after it against working storage.
      const auto active = fault.begin(file);
      testing::internal::CaptureStderr();
      store->set_string("total_coins", big);  // must neither throw nor end the process
      store->set_string("new_key", big);
      store->set_int("levels_unlocked", 4);
      const std::string log = testing::internal::GetCapturedStderr();
      EXPECT_EQ(store->get_string("total_coins"), big) << "the game sees what it wrote";
      EXPECT_EQ(store->get_string("new_key"), big);
      EXPECT_EQ(store->get_int("levels_unlocked"), 4);
      // Counts keys still waiting to be saved: total_coins, new_key and levels_unlocked.
      EXPECT_EQ(store->unsaved_count(), 3u);
      EXPECT_EQ(count_of(log, "could not save"), 1u) << "one line for the failure, not one per write: " << log;
      EXPECT_NE(log.find(file.string()), std::string::npos) << log;
      EXPECT_FALSE(store->retry_unsaved()) << "still failing";
    }
    // Storage works again here, but the store has not been asked to do anything since, so the file
    // must still be in its state from before the fault.
    EXPECT_EQ(on_file(file, "total_coins"), "10") << "nothing half-written reached the file";
    EXPECT_EQ(on_file(file, "levels_unlocked"), "");

    testing::internal::CaptureStderr();
    store->set_float("sen_value", 0.5f);  // the next write carries the held ones with it
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("saves again"), std::string::npos) << log;
    EXPECT_EQ(store->unsaved_count(), 0u);
    EXPECT_EQ(on_file(file, "levels_unlocked"), "4");
    // The first store is closed before the file is opened again, so the values below come from the
    // file and not from the first store's memory.
    store.reset();
    auto reopened = PrefsStore::open(file);
    EXPECT_EQ(reopened->get_string("total_coins"), big);
    EXPECT_EQ(reopened->get_string("new_key"), big);
    EXPECT_EQ(reopened->get_float("sen_value"), 0.5f);
  }
}

TEST(PrefsWriteFailure, HeldWritesReachTheFileWithoutAnotherWrite) {
  struct Case {
    const char* name;
    // Takes the owning pointer by reference so that a case can destroy the store itself.
    std::function<void(std::unique_ptr<PrefsStore>&)> after_recovery;
  };
  const Case cases[] = {
      {"an explicit retry", [](std::unique_ptr<PrefsStore>& s) { EXPECT_TRUE(s->retry_unsaved()); }},
      {"closing the store", [](std::unique_ptr<PrefsStore>& s) { s.reset(); }},
      {"a read once the retry interval has passed",
       [](std::unique_ptr<PrefsStore>& s) {
         EXPECT_EQ(s->get_int("total_coins"), 99);
         // The read returns 99 whether or not the value was saved, so this count is what shows
         // that the read triggered the retry.
         EXPECT_EQ(s->unsaved_count(), 0u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path file = dir / "prefs.db";
    auto store = PrefsStore::open(file);
    store->set_retry_interval(std::chrono::milliseconds(0));  // the next read is already due
    {
      FailingStorage failing(SQLITE_IOERR_WRITE);
      testing::internal::CaptureStderr();
      store->set_int("total_coins", 99);
      EXPECT_EQ(store->get_int("total_coins"), 99) << "a read that retries while storage still fails";
      EXPECT_EQ(store->unsaved_count(), 1u);
      testing::internal::GetCapturedStderr();
    }
    // Nothing touches the store between the end of the fault and this call, so the step under test
    // is the only thing that can have saved the value.
    c.after_recovery(store);
    EXPECT_EQ(on_file(file, "total_coins"), "99");
  }
}

TEST(PrefsWriteFailure, WritesStillFailingAtCloseAreNamedAsLost) {
  test::TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto store = PrefsStore::open(file);
  store->set_int("levels_unlocked", 3);
  FailingStorage failing(SQLITE_IOERR_WRITE);
  testing::internal::CaptureStderr();
  store->set_int("total_coins", 99);
  // Closed explicitly while the fault is still active. Left to the end of the scope, the log would
  // already have been collected.
  store.reset();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("lost"), std::string::npos) << log;
  EXPECT_NE(log.find("'total_coins'"), std::string::npos) << log;
  EXPECT_EQ(log.find("'levels_unlocked'"), std::string::npos) << "a saved key is not lost: " << log;
}

// ---- write groups ----

TEST(PrefsWriteGroup, LandsOnTheFileTogetherWhenTheOutermostGroupEnds) {
  test::TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto store = PrefsStore::open(file);
  store->set_int("total_coins", 10);
  // The probe reads through its own connection and sees only committed data. That is how the
  // checks inside the group tell a pending write from one that has landed.
  store->write_group([&] {
    store->set_int("total_coins", 30);
    EXPECT_EQ(store->get_int("total_coins"), 30) << "reads inside the group see its writes";
    store->write_group([&] { store->set_int("levels_unlocked", 2); });
    EXPECT_EQ(on_file(file, "levels_unlocked"), "") << "an inner group joins the outer one";
    EXPECT_EQ(on_file(file, "total_coins"), "10");
    store->set_float("level_end_total_fps", 58.5f);
  });
  EXPECT_EQ(on_file(file, "total_coins"), "30");
  EXPECT_EQ(on_file(file, "levels_unlocked"), "2");
  // 58.5 has an exact binary form, so its text on the file is short and can be compared as a
  // string.
  EXPECT_EQ(on_file(file, "level_end_total_fps"), "58.5");
}

TEST(PrefsWriteGroup, AGroupThatThrowsLeavesNothingBehind) {
  struct Case {
    const char* name;
    bool inner_throws_and_outer_goes_on;
  };
  for (const Case& c : {Case{"the group throws", false}, Case{"an inner group throws and is caught", true}}) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path file = dir / "prefs.db";
    auto store = PrefsStore::open(file);
    store->set_int("total_coins", 10);
    // Takes total_coins from 10 to 0 to -5 and creates a new key before it throws. Undoing this
    // must bring back 10, not the intermediate 0, and must remove the new key rather than leave it
    // with a default value.
    const auto throwing = [&] {
      store->set_int("total_coins", 0);
      store->set_int("weapons_unlocked_4", 1);
      store->set_int("total_coins", -5);  // a key written twice is undone to its value before the group
      throw std::runtime_error("cancelled");
    };
    if (c.inner_throws_and_outer_goes_on) {
      store->write_group([&] {
        store->set_string("Music", "yes");
        // The exception is caught inside the outer group, so the outer one ends normally and
        // commits. Only the inner group's writes may be undone; "Music", written before it, has to
        // survive.
        EXPECT_THROW(store->write_group(throwing), std::runtime_error);
      });
      EXPECT_EQ(on_file(file, "Music"), "yes") << "the outer group's own writes still land";
    } else {
      EXPECT_THROW(store->write_group(throwing), std::runtime_error);
    }
    EXPECT_EQ(store->get_int("total_coins"), 10);
    EXPECT_FALSE(store->has_key("weapons_unlocked_4"));
    EXPECT_EQ(on_file(file, "total_coins"), "10");
    EXPECT_EQ(on_file(file, "weapons_unlocked_4"), "");
    store->set_int("total_coins", 11);
    EXPECT_EQ(on_file(file, "total_coins"), "11") << "the store goes on as usual";
  }
}

TEST(PrefsWriteGroup, AFailedGroupCommitKeepsEveryKeyAndLandsWhole) {
  test::TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto store = PrefsStore::open(file);
  store->set_int("total_coins", 10);
  store->set_int("levels_unlocked", 3);
  {
    FailingStorage failing(SQLITE_IOERR_WRITE);
    testing::internal::CaptureStderr();
    // The failed commit must not throw out of write_group. Unlike a group whose body throws, this
    // one keeps its new values in the store.
    store->write_group([&] {
      store->set_int("total_coins", 40);
      store->set_int("levels_unlocked", 4);
    });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->get_int("total_coins"), 40);
    EXPECT_EQ(store->get_int("levels_unlocked"), 4);
  }
  // Both keys are checked because a group saved in part would show one new value beside one old
  // one.
  EXPECT_EQ(on_file(file, "total_coins"), "10");
  EXPECT_EQ(on_file(file, "levels_unlocked"), "3");
  testing::internal::CaptureStderr();
  store->set_int("total_coins", 45);  // a later single write commits with the held group
  testing::internal::GetCapturedStderr();
  // The held 40 is replaced by the newer 45 and must not overwrite it, while levels_unlocked
  // arrives with the 4 held from the group.
  EXPECT_EQ(on_file(file, "total_coins"), "45");
  EXPECT_EQ(on_file(file, "levels_unlocked"), "4");
}

}  // namespace
