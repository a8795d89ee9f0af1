// Values, defaults and keys of the settings store, on a real file.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/prefs_store.h"
#include "tests/engine/platform/prefs_writer_stream.h"
#include "tests/engine/platform/sqlite_probe.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

using eng::PrefsStore;
using eng::PrefsValue;

// Each test gets its own folder and so starts without a file. Each call of open() makes a separate
// store on the same path, which is how tests check what reached the file. `dir` must be declared
// before `file`, whose initial value is built from it.
class PrefsStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefsStore> open() { return PrefsStore::open(file); }
  test::TempDir dir;
  std::filesystem::path file = dir / "prefs.db";
};

// The type held in `value` decides which kind of setting is written and expected back: 60.0f is a
// float case although it is whole, and 7 is an int case.
struct TypedCase {
  const char* key;
  PrefsValue value;
};

const std::vector<TypedCase>& typed_cases() {
  // Keys must differ from one another, as the test compares the number of stored keys with the
  // number of cases. The length 3 in the string with a NUL is needed, or the text would end after
  // "a".
  static const std::vector<TypedCase> cases = {
      {"total_coins", 10},
      {"int_zero", 0},
      {"int_minus_one", -1},
      {"int_min", std::numeric_limits<int>::min()},
      {"int_max", std::numeric_limits<int>::max()},
      {"sen_value", 0.5f},
      {"sound_value", 0.8f},  // not exact in binary: must come back as the same float
      {"level_end_total_fps", 60.0f},
      {"float_negative_zero", -0.0f},
      {"float_smallest_normal", std::numeric_limits<float>::min()},
      {"float_denormal", std::numeric_limits<float>::denorm_min()},
      {"float_max", std::numeric_limits<float>::max()},
      {"float_inf", std::numeric_limits<float>::infinity()},
      {"float_minus_inf", -std::numeric_limits<float>::infinity()},
      {"float_nan", std::numeric_limits<float>::quiet_NaN()},
      {"Music", std::string("no")},
      {"which_country", std::string("")},
      {"string_unicode", std::string("Überprüfung \xe6\xbc\xa2\xe5\xad\x97")},
      {"string_with_nul", std::string("a\0b", 3)},
      {"string_not_utf8", std::string("\xff\xfe bytes")},
      {"string_long", std::string(100'000, 'q')},
      {"", std::string("the empty key is a key too")},
      {"key with spaces and 'quotes'", 7},
  };
  return cases;
}

TEST_F(PrefsStoreTest, EveryTypedValueReadsBackExactlyBeforeAndAfterReopening) {
  {
    auto store = open();
    // All values are written before the first is checked, so a write that disturbs an earlier key
    // shows up.
    for (const auto& c : typed_cases()) test::store_value(*store, c.key, c.value);
    for (const auto& c : typed_cases()) EXPECT_TRUE(test::holds(*store, c.key, c.value)) << "key '" << c.key << "'";
  }
  // The first store is closed by now, so these values can come from nowhere but the file.
  auto reopened = open();
  for (const auto& c : typed_cases())
    EXPECT_TRUE(test::holds(*reopened, c.key, c.value)) << "after reopening, key '" << c.key << "'";
  EXPECT_EQ(reopened->keys().size(), typed_cases().size());
}

TEST_F(PrefsStoreTest, AbsentKeysGiveTheCallersDefaultOrZero) {
  auto store = open();
  EXPECT_FALSE(store->has_key("tut"));
  EXPECT_EQ(store->get_int("tut"), 0);
  EXPECT_EQ(store->get_int("tut", -1), -1);
  EXPECT_EQ(store->get_float("sen_value"), 0.f);
  EXPECT_EQ(store->get_float("sen_value", 0.5f), 0.5f);
  EXPECT_EQ(store->get_string("which_country"), "");
  EXPECT_EQ(store->get_string("which_country", "none"), "none");
  EXPECT_FALSE(store->has_key("tut")) << "reading must not create the key";

  // A stored zero is a value, not an absence: the default no longer applies.
  store->set_int("tut", 0);
  store->set_float("sen_value", 0.f);
  store->set_string("which_country", "");
  EXPECT_TRUE(store->has_key("tut"));
  EXPECT_EQ(store->get_int("tut", -1), 0);
  EXPECT_EQ(store->get_float("sen_value", 0.5f), 0.f);
  EXPECT_EQ(store->get_string("which_country", "none"), "");
}

TEST_F(PrefsStoreTest, KeysAreComparedExactly) {
  auto store = open();
  store->set_string("Music", "yes");
  // Near misses in case, in spaces and in length: a lookup that folded case, trimmed the key or
  // matched a prefix would find one of them.
  for (const char* other : {"music", "MUSIC", "Music ", " Music", "Musi"}) {
    EXPECT_FALSE(store->has_key(other)) << other;
    EXPECT_EQ(store->get_string(other, "absent"), "absent") << other;
  }
  EXPECT_EQ(store->get_string("Music"), "yes");
}

TEST_F(PrefsStoreTest, ReadingAnotherTypeGivesTheDefaultAndLeavesTheValue) {
  auto store = open();
  store->set_int("as_int", 5);
  store->set_float("as_float", 2.5f);
  store->set_string("as_string", "7");
  struct Case {
    const char* key;
    bool int_ok, float_ok, string_ok;
  };
  // The default -9 is stored under none of the keys, so getting it back means the read was
  // refused. For as_string, get_int gives -9, and -9 != -9 is false, as int_ok says. Its text is
  // "7" so that a store which quietly turned text into numbers would be caught.
  for (const Case& c : {Case{"as_int", true, false, false}, Case{"as_float", false, true, false},
                        Case{"as_string", false, false, true}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store->get_int(c.key, -9) != -9, c.int_ok);
    EXPECT_EQ(store->get_float(c.key, -9.f) != -9.f, c.float_ok);
    EXPECT_EQ(store->get_string(c.key, "-9") != "-9", c.string_ok);
    EXPECT_TRUE(store->has_key(c.key));
  }
  EXPECT_EQ(store->get_int("as_int"), 5);
  EXPECT_EQ(store->get_float("as_float"), 2.5f);
  EXPECT_EQ(store->get_string("as_string"), "7");
}

TEST_F(PrefsStoreTest, WritingANewTypeReplacesTheOldValueForGood) {
  {
    auto store = open();
    store->set_int("shifting", 1);
    store->set_string("shifting", "now a string");
    // The old 1 must not show through once the key holds a string; the default comes back instead.
    EXPECT_EQ(store->get_int("shifting", -1), -1);
    store->set_float("shifting", 1.25f);
    EXPECT_EQ(store->get_string("shifting", "gone"), "gone");
    store->set_int("total_coins", 10);
    store->set_int("total_coins", 0);  // spending everything is a value to keep
  }
  auto reopened = open();
  EXPECT_EQ(reopened->get_float("shifting"), 1.25f);
  EXPECT_EQ(reopened->get_int("shifting", -1), -1);
  EXPECT_EQ(reopened->get_int("total_coins", -1), 0);
  // Three types were written under "shifting", yet it is listed once: a new type takes the place
  // of the old row instead of adding another.
  EXPECT_EQ(reopened->keys(), (std::vector<std::string>{"shifting", "total_coins"}));
}

TEST_F(PrefsStoreTest, ASetIsOnTheFileWhenItReturns) {
  auto store = open();
  store->set_int("levels_unlocked", 4);
  store->set_string("Sound", "yes");
  store->set_int("levels_unlocked", 5);
  // A second connection sees only committed data, while the store is still open.
  test::SqliteProbe probe(file);
  // In this journal mode a second connection can read while the store keeps the file open.
  EXPECT_EQ(probe.text("PRAGMA journal_mode"), "wal");
  // Joins the two columns with a colon, so one comparison covers the stored type and the latest
  // value: 5, not the earlier 4.
  EXPECT_EQ(probe.text("SELECT type || ':' || value FROM prefs WHERE key = 'levels_unlocked'"), "int:5");
  EXPECT_EQ(probe.text("SELECT type || ':' || value FROM prefs WHERE key = 'Sound'"), "string:yes");
}

TEST_F(PrefsStoreTest, DumpJsonGivesEveryKeyWithItsTypedValue) {
  auto store = open();
  store->set_int("total_coins", 10);
  store->set_float("sound_value", 0.8f);
  store->set_float("level_end_total_fps", 60.f);
  // JSON has no NaN, so this is expected as null; the lone byte 0xff below is not valid UTF-8 and
  // is expected as the replacement character U+FFFD.
  store->set_float("broken", std::numeric_limits<float>::quiet_NaN());
  store->set_string("Music", "no");
  store->set_string("odd_bytes", "\xff");

  const std::string text = store->dump_json();
  EXPECT_NE(text.find("0.8"), std::string::npos) << text;
  // This rules out two forms at once: the fixed six decimals, and the float widened to double,
  // which would print as 0.800000011920929.
  EXPECT_EQ(text.find("0.800000"), std::string::npos) << "floats print in their shortest form: " << text;
  const auto dumped = nlohmann::json::parse(text);
  const auto expected = nlohmann::json::parse(R"({
    "Music": "no", "broken": null, "level_end_total_fps": 60.0, "odd_bytes": "\ufffd",
    "sound_value": 0.8, "total_coins": 10 })");
  EXPECT_EQ(dumped, expected) << text;
  // The comparison above treats 60 and 60.0 as equal, so the number types need checks of their
  // own.
  EXPECT_TRUE(dumped["total_coins"].is_number_integer());
  EXPECT_TRUE(dumped["level_end_total_fps"].is_number_float()) << "a whole float must still read as a float";
  // The expected order is by byte value, capitals first, and not the order of writing, in which
  // total_coins came first.
  EXPECT_EQ(store->keys(), (std::vector<std::string>{"Music", "broken", "level_end_total_fps", "odd_bytes",
                                                      "sound_value", "total_coins"}));
}

TEST(PrefsKey, JoinsPartsWithTheNumberInPlainDecimal) {
  struct Case {
    std::string_view a;
    int n;
    std::string_view b;
    std::string expected;
  };
  // Covers one, two and three digits, an empty part on either side, and the largest int, which
  // must come out with all ten digits.
  const Case cases[] = {
      {"weapon_", 12, "_stability", "weapon_12_stability"},
      {"weapon_", 3, "_damage", "weapon_3_damage"},
      {"weapons_unlocked_", 1, "", "weapons_unlocked_1"},
      {"level_no_", 5, "_fail_count", "level_no_5_fail_count"},
      {"weapon_", 0, "_clipsize", "weapon_0_clipsize"},
      {"weapon_", 100, "_damage", "weapon_100_damage"},
      {"n", std::numeric_limits<int>::max(), "", "n2147483647"},
      {"", 7, "", "7"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::key(c.a, c.n, c.b), c.expected);
  EXPECT_EQ(eng::key("weapons_unlocked_", 2), "weapons_unlocked_2");
}

TEST_F(PrefsStoreTest, ProcessWideStoreIsTheOneSetOrElseAnInMemoryOne) {
  // The store is shared by the whole process, so the test first drops whatever an earlier test may
  // have set.
  eng::set_prefs(nullptr);
  eng::prefs().set_int("total_coins", 99);  // lands in the in-memory fallback
  EXPECT_EQ(eng::prefs().get_int("total_coins"), 99);

  // set_prefs takes ownership of the file store. The 99 written to the in-memory one must not be
  // carried over, as the next check shows.
  eng::set_prefs(open());
  EXPECT_FALSE(eng::prefs().has_key("total_coins"));
  eng::prefs().set_int("total_coins", 12);
  eng::set_prefs(nullptr);  // closes the file

  EXPECT_FALSE(eng::prefs().has_key("total_coins")) << "a fresh in-memory store after dropping the file";
  // A new store on the same path finds the 12, so the write reached the file although the
  // process-wide store has been dropped.
  EXPECT_EQ(open()->get_int("total_coins"), 12);
  // Leaves no values behind for later tests, since the check above went through prefs() again.
  eng::set_prefs(nullptr);
}

TEST(PrefsInMemory, HoldsValuesWithoutAFile) {
  auto store = PrefsStore::open_in_memory();
  // Written through key() and read back below by the literal name, so both must give the same
  // text, "weapon_2_damage".
  store->set_int(eng::key("weapon_", 2, "_damage"), 3);
  store->set_float("sen_value", 1.5f);
  EXPECT_EQ(store->get_int("weapon_2_damage"), 3);
  EXPECT_EQ(store->get_float("sen_value"), 1.5f);
  EXPECT_EQ(store->keys(), (std::vector<std::string>{"sen_value", "weapon_2_damage"}));
}

}  // namespace
