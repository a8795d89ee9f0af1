// The store tells the platform when a group of writes has landed, so that storage which must be
// written back (the browser's) is written back once per group, after the group, and never for a
// write that changed nothing.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/prefs_flush.h"
#include "engine/platform/prefs_store.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

class PrefsFlushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = eng::set_prefs_flusher([this] {
      ++flushes;
      // What the write-back would copy: the file must already hold every write of the group.
      auto reader = eng::PrefsStore::open(file);
      seen_coins = reader->get_int("total_coins", -1);
      seen_level = reader->get_int("levels_unlocked", -1);
    });
    store = eng::PrefsStore::open(file);
  }
  void TearDown() override { eng::set_prefs_flusher(std::move(previous)); }

  test::TempDir dir;
  std::filesystem::path file = dir / "prefs.db";
  std::unique_ptr<eng::PrefsStore> store;
  eng::PrefsFlusher previous;
  int flushes = 0;
  int seen_coins = 0, seen_level = 0;
};

TEST_F(PrefsFlushTest, EachPlainWriteIsFlushedOnceAndAnUnchangedValueNotAtAll) {
  store->set_int("total_coins", 5);
  EXPECT_EQ(flushes, 1);
  EXPECT_EQ(seen_coins, 5);
  store->set_int("total_coins", 5);  // same value: nothing committed
  EXPECT_EQ(flushes, 1);
  store->set_string("Music", "no");
  store->set_float("sen_value", 0.5f);
  EXPECT_EQ(flushes, 3);
}

TEST_F(PrefsFlushTest, AGroupIsFlushedOnceAfterItsLastWriteAndNestedGroupsCountAsOne) {
  store->write_group([&] {
    store->set_int("total_coins", 40);
    store->write_group([&] { store->set_int("levels_unlocked", 2); });
    EXPECT_EQ(flushes, 0) << "flushed in the middle of a group";
  });
  EXPECT_EQ(flushes, 1);
  EXPECT_EQ(seen_coins, 40);
  EXPECT_EQ(seen_level, 2);

  store->write_group([&] { store->set_int("total_coins", 40); });  // nothing changed
  EXPECT_EQ(flushes, 1);
}

TEST_F(PrefsFlushTest, AGroupLeftByAnExceptionEndsAndTheFileMatchesTheStore) {
  EXPECT_THROW(store->write_group([&] {
    store->set_int("total_coins", 9);
    throw std::runtime_error("purchase failed");
  }),
               std::runtime_error);
  // Whatever the group left on file (all of it, or none if it was undone), a write-back copies
  // what the store now reads.
  EXPECT_LE(flushes, 1);
  if (flushes == 1) {
    EXPECT_EQ(seen_coins, store->get_int("total_coins", -1));
  }
  const int before = flushes;
  store->set_int("levels_unlocked", 3);  // the group is over: plain writes flush again
  EXPECT_EQ(flushes, before + 1);
  EXPECT_EQ(seen_level, 3);
}

}  // namespace
