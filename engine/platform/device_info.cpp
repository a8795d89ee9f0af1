/*
 * Answers questions about the build and the device's network. Platform, development flag and
 * package id are fixed by build macros, while reachability is worked out anew on each call. That
 * call goes to the installed probe if there is one, otherwise to the browser or the interface
 * list. The probe is the only changeable state and is guarded by g_mutex.
 */
#include "engine/platform/device_info.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

#include <mutex>

#ifndef SNIPER_PACKAGE_ID
#error "SNIPER_PACKAGE_ID must be set by the build (engine/platform/web.cmake)"
#endif

namespace eng::device {
namespace {
std::mutex g_mutex;
ReachabilityProbe g_probe;
}  // namespace

Platform platform() {
#if defined(__ANDROID__)
  return Platform::Android;
#elif defined(__APPLE__) && defined(SNIPER_IOS)
  return Platform::IPhone;
#else
  return Platform::Other;
#endif
}

const char* platform_name(Platform p) {
  switch (p) {
    case Platform::Android: return "Android";
    case Platform::IPhone: return "IPhone";
    case Platform::Other: return "Other";
  }
  // Reached only for a value outside the enum, so callers get a printable string and not a null
  // pointer.
  return "Other";
}

bool development_build() {
#if defined(SNIPER_DEVELOPMENT_BUILD)
  return true;
#else
  return false;
#endif
}

const std::string& package_id() {
  static const std::string id = SNIPER_PACKAGE_ID;
  return id;
}

const char* reachability_name(Reachability r) {
  switch (r) {
    case Reachability::NotReachable: return "not reachable";
    case Reachability::ReachableViaCarrier: return "via carrier network";
    case Reachability::ReachableViaLocalArea: return "via local network";
  }
  return "not reachable";
}

#if defined(__EMSCRIPTEN__)
// The browser knows whether it is online; the kind of link it does not always say
// (navigator.connection exists on some phones' browsers only).
EM_JS(int, browser_connection_kind, (), {
  if (typeof navigator === "undefined" || navigator.onLine === false) return 0;
  var c = navigator.connection;
  if (c && c.type === "cellular") return 1;
  return 2;
});

Reachability probe_network_interfaces() {
  switch (browser_connection_kind()) {
    case 0: return Reachability::NotReachable;
    case 1: return Reachability::ReachableViaCarrier;
    default: return Reachability::ReachableViaLocalArea;
  }
}
#else
Reachability probe_network_interfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // An entry may have no address, so this test must come before sa_family is read.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
    if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
    int family = i->ifa_addr->sa_family;
    // One interface can appear several times, once per address and on Linux also as a link-level
    // entry, so only IPv4 and IPv6 entries count.
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  // A desktop cannot tell a phone network from a local one; it reports the local one.
  return up ? Reachability::ReachableViaLocalArea : Reachability::NotReachable;
}
#endif

ReachabilityProbe set_reachability_probe(ReachabilityProbe probe) {
  std::lock_guard lock(g_mutex);
  ReachabilityProbe old = std::move(g_probe);
  g_probe = std::move(probe);
  return old;
}

Reachability reachability() {
  ReachabilityProbe probe;
  {
    std::lock_guard lock(g_mutex);
    // Copied under the lock but called outside it, so a slow probe blocks nobody and a probe that
    // calls back into set_reachability_probe() does not deadlock.
    probe = g_probe;
  }
  return probe ? probe() : probe_network_interfaces();
}

}  // namespace eng::device
