// A kill at any write point of a level reward or a purchase leaves the old state or the new one,
// never a mix. A child process makes the writes and is killed (SIGKILL) at write point 1, then 2,
// and so on through every file write, sync and truncate it makes, closing included; after each
// kill the store is opened again and its keys compared with the states before and after.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "engine/platform/prefs_store.h"
#include "game/names.h"
#include "tests/engine/platform/temp_dir.h"
#include "tests/game/session/store_kill_cases.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using State = std::map<std::string, std::string>;  // key -> value as text ("" when absent)

struct WriterRun {
  int status = 0;
  std::string out;
};

WriterRun run_writer(const fs::path& file, const char* what, long kill_point) {
  int out[2];
  if (pipe(out) != 0) return {-1, ""};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string file_arg = file.string(), point_arg = std::to_string(kill_point);
  char* argv[] = {const_cast<char*>(STORE_KILL_WRITER_PATH), file_arg.data(), const_cast<char*>(what),
                  point_arg.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, STORE_KILL_WRITER_PATH, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  WriterRun run;
  if (spawned != 0) {
    close(out[0]);
    run.status = -1;
    return run;
  }
  char chunk[512];
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) run.out.append(chunk, static_cast<std::size_t>(n));
  close(out[0]);
  waitpid(child, &run.status, 0);
  return run;
}

std::string as_text(const eng::PrefsStore& store, std::string_view key) {
  if (!store.has_key(key)) return "";
  std::ostringstream s;
  s << store.get_int(key, 0) << "/" << store.get_float(key, 0.f);  // one of them is the default
  return s.str();
}

State state_of(const fs::path& file, const std::vector<std::string>& keys) {
  auto store = eng::PrefsStore::open(file);
  State state;
  for (const std::string& key : keys) state[key] = as_text(*store, key);
  return state;
}

std::string describe(const State& s) {
  std::string text;
  for (const auto& [key, value] : s) text += key + "=" + (value.empty() ? "(absent)" : value) + " ";
  return text;
}

struct Scenario {
  const char* what;
  std::function<void(eng::PrefsStore&)> seed;  // the state before
  std::vector<std::string> keys;               // what the group writes
};

const std::vector<Scenario>& scenarios() {
  namespace keys = game::keys;
  static const std::vector<Scenario> all = {
      {"reward",
       [](eng::PrefsStore& p) {
         p.set_int(keys::levels_unlocked, kill_test::kRewardLevel);
         p.set_int(keys::total_coins, 50);
         p.set_int(keys::air_strike_count, 2);
         p.set_float(keys::level_end_total_fps, 60.f);
         p.set_int(keys::rocket_count, 2);  // not part of the group: must never change
       },
       {std::string(keys::levels_unlocked), std::string(keys::total_coins), std::string(keys::air_strike_count),
        std::string(keys::level_end_total_fps), std::string(keys::rocket_count)}},
      {"purchase",
       [](eng::PrefsStore& p) {
         p.set_int(keys::total_coins, 200);
         p.set_int(keys::weapon_unlocked(kill_test::kWeapon), 0);
         p.set_int(keys::levels_unlocked, 12);
       },
       {std::string(keys::total_coins), keys::weapon_unlocked(kill_test::kWeapon),
        std::string(keys::levels_unlocked)}},
  };
  return all;
}

TEST(StoreKillPoints, EveryKillPointLeavesTheOldStateOrTheNewOne) {
  for (const Scenario& s : scenarios()) {
    SCOPED_TRACE(s.what);
    test::TempDir dir;
    const fs::path before = dir / "before.db";
    {
      auto store = eng::PrefsStore::open(before);
      s.seed(*store);
    }
    const State old_state = state_of(before, s.keys);

    // A run that is not killed tells the new state and how many write points there are.
    const fs::path whole = dir / "whole.db";
    fs::copy_file(before, whole);
    const WriterRun full = run_writer(whole, s.what, 0);
    ASSERT_TRUE(WIFEXITED(full.status) && WEXITSTATUS(full.status) == 0) << "status " << full.status;
    long points = 0;
    ASSERT_EQ(std::sscanf(full.out.c_str(), "points %ld", &points), 1) << full.out;
    ASSERT_GT(points, 0);
    const State new_state = state_of(whole, s.keys);
    ASSERT_NE(new_state, old_state) << "the writes changed nothing: the test would prove nothing";

    int left_old = 0, left_new = 0;
    std::string pattern;
    for (long point = 1; point <= points; ++point) {
      SCOPED_TRACE("kill point " + std::to_string(point));
      const fs::path file = dir / ("killed_" + std::to_string(point) + ".db");
      fs::copy_file(before, file);
      const WriterRun killed = run_writer(file, s.what, point);
      ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL)
          << "the writer was not killed at its write point (status " << killed.status << ")";
      const State after = state_of(file, s.keys);
      if (after == old_state) {
        ++left_old;
        pattern += 'o';
      } else if (after == new_state) {
        ++left_new;
        pattern += 'n';
      } else {
        ADD_FAILURE() << "a mix of old and new: " << describe(after) << "\n old: " << describe(old_state)
                      << "\n new: " << describe(new_state);
        pattern += 'X';
      }
    }
    EXPECT_GT(left_old, 0) << "no kill point came before the commit";
    EXPECT_GT(left_new, 0) << "no kill point came after the commit";
    std::cout << "[ figures  ] " << s.what << ": " << points << " kill points, " << left_old << " left the old state, "
              << left_new << " the new (" << pattern << ")\n";
  }
}

}  // namespace
