#pragma once
// One player per data folder: the game holds "<folder>/instance.lock" locked for as long as it runs,
// so a second copy started on the same folder learns so before it touches the store. The lock is
// the kernel's (flock), so it goes away when the holder ends, however it ends (kill -9 included).
//
//   auto taken = eng::InstanceLock::acquire(data_dir);
//   if (!taken.lock) { print(taken.message); return exit_code_for(taken.outcome); }

#include <filesystem>
#include <memory>
#include <string>

namespace eng {

class InstanceLock {
 public:
  enum class Outcome {
    acquired,
    held_elsewhere,    // another process runs on this folder
    folder_missing,    // the folder (or a folder above it) does not exist
    folder_read_only,  // the folder exists but nothing may be written in it
    failed,            // anything else; the message says what
  };
  struct Result {
    std::unique_ptr<InstanceLock> lock;  // set only when acquired
    Outcome outcome = Outcome::failed;
    std::string message;  // says what happened, naming the folder; empty when acquired
  };

  static constexpr const char* kFileName = "instance.lock";

  // Never waits: a lock held elsewhere is reported at once.
  static Result acquire(const std::filesystem::path& folder);

  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace eng
