/*
 * Takes an exclusive kernel lock on a file inside the data folder and ties it to an object's
 * lifetime. acquire checks the folder, opens the file, tries the lock, then tests that the folder
 * is writable; the first of these to fail closes any open descriptor and returns a null lock with
 * an outcome and a message. On success the descriptor passes to the InstanceLock, whose destructor
 * closes it.
 */
#include "engine/platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace eng {

namespace {

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

bool means_read_only(int error) { return error == EACCES || error == EPERM || error == EROFS; }
bool means_missing(int error) { return error == ENOENT || error == ENOTDIR; }

InstanceLock::Result refuse(InstanceLock::Outcome outcome, std::string message) {
  return {nullptr, outcome, std::move(message)};
}

InstanceLock::Result cannot_use(const std::filesystem::path& folder, int error) {
  const std::string why = std::strerror(error);
  if (means_missing(error))
    return refuse(InstanceLock::Outcome::folder_missing,
                  "the data folder " + quoted(folder) + " is missing (" + why + ")");
  if (means_read_only(error))
    return refuse(InstanceLock::Outcome::folder_read_only,
                  "the data folder " + quoted(folder) + " is read-only: nothing can be saved there (" + why + ")");
  return refuse(InstanceLock::Outcome::failed, "cannot use the data folder " + quoted(folder) + ": " + why);
}

// The process id the holder wrote into the lock file, for the message ("" when unreadable).
std::string holder_of(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return "";
  std::string pid(text, static_cast<std::size_t>(n));
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  // Anything but digits gives "", so the message never quotes stray content; "4321\n" gives
  // "4321".
  return pid.find_first_not_of("0123456789") == std::string::npos ? pid : "";
}

}  // namespace

InstanceLock::Result InstanceLock::acquire(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) return cannot_use(folder, ENOENT);
  if (!std::filesystem::is_directory(folder, ec)) return cannot_use(folder, ENOTDIR);

  const std::filesystem::path file = folder / kFileName;
  // No O_TRUNC, since a refused copy must still read the holder's number. O_CLOEXEC keeps programs
  // started later from inheriting the descriptor, which would hold the lock after the game ends.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return cannot_use(folder, errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because the pread and close below can overwrite errno.
    const int error = errno;
    const std::string pid = error == EWOULDBLOCK ? holder_of(fd) : "";
    ::close(fd);
    if (error != EWOULDBLOCK) return cannot_use(folder, error);
    return refuse(Outcome::held_elsewhere, "the data folder " + quoted(folder) +
                                               " is in use by another copy of the game" +
                                               (pid.empty() ? "" : " (process " + pid + ")") +
                                               "; close that one first, or give this one its own --data-dir");
  }
  // The store needs to create files beside itself (its write-ahead log), not only the lock file.
  if (::access(folder.c_str(), W_OK) != 0) {
    const int error = errno;
    ::close(fd);
    return cannot_use(folder, error);
  }
  // The number is only for a later second copy's message: the lock holds even if it cannot be written.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Truncated first so a shorter number leaves no old digits: "99\n" written over "12345\n" would
  // read "99\n45\n".
  const bool noted =
      ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  static_cast<void>(noted);
  return {std::unique_ptr<InstanceLock>(new InstanceLock(fd)), Outcome::acquired, ""};
}

// Closing the descriptor releases the lock; the file itself stays in the folder.
InstanceLock::~InstanceLock() { ::close(fd_); }

}  // namespace eng
