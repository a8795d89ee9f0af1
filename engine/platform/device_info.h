#pragma once
// Facts about the device and the build that the game asks the platform layer for.
//
//   if (eng::device::reachability() == eng::device::Reachability::NotReachable) ...
//   eng::device::package_id();          // "com.studio.sniper" (build setting SNIPER_PACKAGE_ID)
//   eng::device::platform();            // Android, IPhone or Other (Linux desktops)
//   eng::device::development_build();   // the build option SNIPER_DEVELOPMENT_BUILD
#include <functional>
#include <string>

namespace eng::device {

enum class Platform { Android, IPhone, Other };
Platform platform();
const char* platform_name(Platform p);

// Set when the build was configured with SNIPER_DEVELOPMENT_BUILD (the dev preset); never at run time.
bool development_build();

// The application's package identifier, fixed when the build is configured.
const std::string& package_id();

enum class Reachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };
const char* reachability_name(Reachability r);
// Whether the network can be reached, as the installed probe says (by default: some interface
// other than loopback is up and has an address).
Reachability reachability();
inline bool network_reachable() { return reachability() != Reachability::NotReachable; }

using ReachabilityProbe = std::function<Reachability()>;
// Replaces the probe (tests, or a setting that forces offline play); empty restores the default.
// Returns the previous probe.
ReachabilityProbe set_reachability_probe(ReachabilityProbe probe);
// The default probe: the network interfaces of this machine.
Reachability probe_network_interfaces();

}  // namespace eng::device
