// Device facts: the build settings come through, and reachability follows the probe.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/device_info.h"

namespace {

using eng::device::Reachability;

TEST(DeviceInfo, BuildSettingsReachTheProgram) {
  EXPECT_EQ(eng::device::package_id(), SNIPER_EXPECTED_PACKAGE_ID);
  EXPECT_EQ(eng::device::development_build(), static_cast<bool>(SNIPER_EXPECTED_DEVELOPMENT_BUILD));
  EXPECT_EQ(eng::device::platform(), eng::device::Platform::Other);  // a Linux desktop
}

TEST(DeviceInfo, ReachabilityFollowsAnInjectedProbeUntilRestored) {
  for (Reachability r : {Reachability::NotReachable, Reachability::ReachableViaCarrier,
                         Reachability::ReachableViaLocalArea}) {
    auto previous = eng::device::set_reachability_probe([r] { return r; });
    EXPECT_EQ(eng::device::reachability(), r);
    EXPECT_EQ(eng::device::network_reachable(), r != Reachability::NotReachable);
    eng::device::set_reachability_probe(std::move(previous));
  }
  EXPECT_EQ(eng::device::reachability(), eng::device::probe_network_interfaces());
}

TEST(DeviceInfo, AMachineWithOnlyLoopbackIsNotReachable) {
  // A child in a network namespace of its own has nothing but a loopback interface.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (unshare(CLONE_NEWNET) != 0) _exit(2);
    _exit(eng::device::probe_network_interfaces() == Reachability::NotReachable ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no permission to make a network namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
