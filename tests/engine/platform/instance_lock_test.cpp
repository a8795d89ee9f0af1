// One player per data folder: a second holder is refused with a message that names the first, and
// the lock goes when the first holder dies, even by SIGKILL.

#include "engine/platform/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/engine/platform/temp_dir.h"

namespace {

using eng::InstanceLock;
namespace fs = std::filesystem;

// A child process that takes the lock, says so on a pipe, and waits to be killed.
class LockHolder {
 public:
  // The fork comes before acquire(), so the lock belongs to the child and not to the test process.
  // The parent leaves this constructor once the child has answered or its end of the pipe has
  // closed, so held() is settled from then on and no test needs to sleep.
  explicit LockHolder(const fs::path& folder) {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      auto taken = InstanceLock::acquire(folder);
      const char answer = taken.lock ? 'y' : 'n';
      // _exit skips the exit handlers and buffered output that the child inherited from the test
      // runner.
      if (write(ready[1], &answer, 1) != 1) _exit(2);
      // pause() returns after a handled signal, hence the loop. The child stays in this scope, so
      // `taken` keeps the lock until SIGKILL.
      for (;;) pause();
    }
    // The parent must drop its own copy of the write end before reading. Otherwise a child that
    // died without answering would leave the read waiting for ever.
    close(ready[1]);
    char answer = 0;
    // End of file gives 0 bytes, so a failed fork or a child that died early counts as not held.
    held_ = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
  }
  ~LockHolder() { kill_now(); }
  bool held() const { return held_; }
  pid_t pid() const { return pid_; }
  // Can be called twice: a test may kill the holder itself and the destructor then finds pid_ at
  // -1 and returns. That guard matters, because kill() with -1 signals every process the user may
  // signal. waitpid returns once the child is gone, so callers may try the lock straight away.
  void kill_now() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstIsKilled) {
  test::TempDir dir;
  LockHolder first(dir.path());
  ASSERT_TRUE(first.held());

  const InstanceLock::Result second = InstanceLock::acquire(dir.path());
  EXPECT_EQ(second.lock, nullptr);
  EXPECT_EQ(second.outcome, InstanceLock::Outcome::held_elsewhere);
  EXPECT_NE(second.message.find(dir.path().string()), std::string::npos) << second.message;
  EXPECT_NE(second.message.find("another copy"), std::string::npos) << second.message;
  EXPECT_NE(second.message.find(std::to_string(first.pid())), std::string::npos)
      << "the message names the process holding it: " << second.message;

  first.kill_now();  // SIGKILL: no clean-up code of the holder runs
  const InstanceLock::Result after = InstanceLock::acquire(dir.path());
  EXPECT_NE(after.lock, nullptr) << after.message;
  EXPECT_EQ(after.outcome, InstanceLock::Outcome::acquired);
}

TEST(InstanceLock, ReleasedWhenTheHolderIsDestroyed) {
  test::TempDir dir;
  auto first = InstanceLock::acquire(dir.path());
  ASSERT_NE(first.lock, nullptr);
  // The Result stays in scope, so it is the end of the lock object alone that must free the
  // folder.
  first.lock.reset();
  EXPECT_NE(InstanceLock::acquire(dir.path()).lock, nullptr);
}

TEST(InstanceLock, SeparateFoldersDoNotMeet) {
  test::TempDir a, b;
  LockHolder holder(a.path());
  ASSERT_TRUE(holder.held());
  EXPECT_NE(InstanceLock::acquire(b.path()).lock, nullptr);
}

TEST(InstanceLock, AMissingFolderIsCalledMissing) {
  test::TempDir dir;
  std::ofstream(dir / "plain_file") << "x";
  // Three ways to have no folder: nothing at the path, a plain file at the path, and a path that
  // runs through a plain file, which the system reports with a different error from the first.
  for (const fs::path& folder : {dir / "no_such_folder", dir / "plain_file", dir / "plain_file" / "below"}) {
    SCOPED_TRACE(folder.string());
    const InstanceLock::Result r = InstanceLock::acquire(folder);
    EXPECT_EQ(r.lock, nullptr);
    EXPECT_EQ(r.outcome, InstanceLock::Outcome::folder_missing);
    EXPECT_NE(r.message.find("missing"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(folder.string()), std::string::npos) << r.message;
  }
}

// Permissions do not stop root, so the check runs in a child that has given up root when needed.
TEST(InstanceLock, AReadOnlyFolderIsCalledReadOnly) {
  test::TempDir dir;
  const fs::path folder = dir / "read_only";
  fs::create_directory(folder);
  // The child may become another user, who must still be able to pass through the temporary
  // folder. Without this, the failure could come from the parent folder instead of the read-only
  // one.
  chmod(dir.path().c_str(), 0755);
  chmod(folder.c_str(), 0555);
  int answer[2];
  ASSERT_EQ(pipe(answer), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(answer[0]);
    // The group goes first, since a process that has given up root can no longer change its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    const InstanceLock::Result r = InstanceLock::acquire(folder);
    const std::string report = std::to_string(static_cast<int>(r.outcome)) + " " + r.message;
    _exit(write(answer[1], report.data(), report.size()) == static_cast<ssize_t>(report.size()) ? 0 : 3);
  }
  close(answer[1]);
  std::string report;
  char chunk[512];
  // Reading to end of file before waitpid means the child cannot be stuck on a full pipe while the
  // parent waits for it. The parent's write end is already closed, so the loop ends when the child
  // exits.
  for (ssize_t n; (n = read(answer[0], chunk, sizeof chunk)) > 0;) report.append(chunk, static_cast<std::size_t>(n));
  close(answer[0]);
  int status = 0;
  waitpid(child, &status, 0);
  chmod(folder.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  // The space after the number stops one outcome from matching another that begins with the same
  // digit, as 1 would match 12.
  EXPECT_TRUE(report.starts_with(std::to_string(static_cast<int>(InstanceLock::Outcome::folder_read_only)) + " "))
      << report;
  EXPECT_NE(report.find("read-only"), std::string::npos) << report;
  EXPECT_NE(report.find(folder.string()), std::string::npos) << report;
}

}  // namespace
