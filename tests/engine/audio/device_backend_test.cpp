// The device backend an application installs, in a child process each: OpenAL reads its driver
// list once per process, so each choice of drivers needs a fresh one.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/log.h"

extern char** environ;

namespace {

// Runs this test binary's DeviceBackendChild test with OpenAL limited to `drivers`; the child
// checks it got the `expect`ed backend. Returns the child's exit status.
int run_child(const std::string& drivers, const std::string& expect) {
  std::string filter = "--gtest_filter=DeviceBackendChild.*";
  char exe[] = "/proc/self/exe";
  char* argv[] = {exe, filter.data(), nullptr};
  std::vector<std::string> env = {"ALSOFT_DRIVERS=" + drivers, "SNIPER_EXPECT_BACKEND=" + expect};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("ALSOFT_DRIVERS=", 0) != 0 && std::string(*e).rfind("GTEST_", 0) != 0)
      env.push_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, exe, nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DeviceBackend, UsesOpenALWhenADeviceOpensAndFallsBackToNullWhenNone) {
  EXPECT_EQ(run_child("null", "openal"), 0) << "OpenAL's own null driver is a device that opens";
  EXPECT_EQ(run_child("no_such_driver", "null"), 0) << "no driver at all: the null backend";
}

TEST(DeviceBackendChild, GetsTheExpectedBackendAndPlays) {
  const char* expect = std::getenv("SNIPER_EXPECT_BACKEND");
  if (!expect) GTEST_SKIP() << "runs only as the child of DeviceBackend tests";
  eng::log::Capture log;
  auto backend = eng::audio::make_device_backend();
  ASSERT_TRUE(backend);
  EXPECT_STREQ(backend->name(), expect);
  EXPECT_EQ(log.contains("running without sound"), std::string(expect) == "null");
  eng::audio::Pcm pcm;
  pcm.sample_rate = 22050;
  pcm.channels = 1;
  pcm.samples.assign(22050, 100);
  auto id = backend->play(eng::AudioClip::from_pcm("second", std::move(pcm)), {});
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(backend->is_playing(id));
  backend->stop(id);
  EXPECT_FALSE(backend->is_playing(id));
}

}  // namespace
