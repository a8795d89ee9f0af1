// Every write the store acknowledged survives the process being killed at any moment. A child
// process writes a numbered stream and prints each number once its Set has returned; it is killed
// with SIGKILL after a random few milliseconds, again and again, each round reopening the file the
// last one left behind. Afterwards every acknowledged write must be on the file, intact.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/platform/prefs_store.h"
#include "tests/engine/platform/prefs_writer_stream.h"
#include "tests/engine/platform/sqlite_probe.h"
#include "tests/engine/platform/temp_dir.h"

extern char** environ;

namespace {

constexpr int kRounds = 30;

struct Round {
  int acknowledged = 0;  // writes 0 .. acknowledged-1 were reported done
  std::string trouble;   // why the round proves nothing, if it does not
};

// Runs prefs_writer for one round and kills it after `delay`.
Round write_until_killed(const std::filesystem::path& file, int round, const char* durability,
                         std::chrono::milliseconds delay) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {0, "pipe failed"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::string file_arg = file.string(), round_arg = std::to_string(round);
  char* argv[] = {const_cast<char*>(PREFS_WRITER_PATH), file_arg.data(), round_arg.data(),
                  const_cast<char*>(durability), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, PREFS_WRITER_PATH, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return {0, std::string("cannot start ") + PREFS_WRITER_PATH};
  }

  std::this_thread::sleep_for(delay);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);

  // The pipe holds every acknowledgement the writer made before it died; a cut-off last line is not one.
  std::string output;
  char chunk[4096];
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) output.append(chunk, static_cast<std::size_t>(n));
  close(out[0]);

  Round result;
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
    result.trouble = "the writer ended by itself (status " + std::to_string(status) + ") instead of being killed";
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    if (output.substr(start, end - start) != std::to_string(result.acknowledged)) {
      result.trouble = "acknowledgements out of order near line " + std::to_string(result.acknowledged);
      break;
    }
    ++result.acknowledged;
  }
  return result;
}

class PrefsKillTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PrefsKillTest, EveryAcknowledgedWriteSurvivesSigkill) {
  test::TempDir dir;
  const std::filesystem::path file = dir / "prefs.db";
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delay_ms(5, 80);

  std::vector<int> acknowledged(kRounds);
  for (int round = 0; round < kRounds; ++round) {
    const Round r = write_until_killed(file, round, GetParam(), std::chrono::milliseconds(delay_ms(random)));
    ASSERT_EQ(r.trouble, "") << "round " << round;
    acknowledged[round] = r.acknowledged;
  }

  EXPECT_EQ(test::SqliteProbe(file).text("PRAGMA integrity_check"), "ok");
  auto store = eng::PrefsStore::open(file);
  int total = 0;
  for (int round = 0; round < kRounds; ++round) {
    const int n = acknowledged[round];
    total += n;
    for (int i = 0; i < n; ++i) {
      const std::string key = test::stream_key(round, i);
      ASSERT_TRUE(test::holds(*store, key, test::stream_value(round, i)))
          << "acknowledged write lost or wrong: " << key << " (round " << round << " acknowledged " << n << ")";
    }
    if (n > 0) {
      // The overwritten key is at the last acknowledged number, or one past it if the writer died
      // between committing the next pair and printing.
      const int progress = store->get_int(test::progress_key(round), -1);
      EXPECT_TRUE(progress == n - 1 || progress == n) << "round " << round << ": progress " << progress
                                                       << " after " << n << " acknowledgements";
    }
  }
  ASSERT_GT(total, 0) << "the writer never got a write acknowledged: the rounds proved nothing";
  std::cout << "[ figures  ] " << GetParam() << ": " << total << " acknowledged writes over " << kRounds
            << " kills\n";
}

INSTANTIATE_TEST_SUITE_P(Durability, PrefsKillTest, ::testing::Values("normal", "full"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
