/*
 * Answers time queries from two sources: game time is read from the current world's TimeState,
 * which World::step() advances, while startup and UTC time come from system clocks and need no
 * world. The game-time calls abort when no world exists. The detail functions give routines the
 * same clocks.
 */
#include "engine/core/time.h"

#include <chrono>
#include <ctime>

#include "engine/core/world.h"

namespace eng {
namespace {
// A steady clock ignores changes to the system time, so seconds measured from here never run
// backwards.
const auto g_start = std::chrono::steady_clock::now();
}

float Time::time() { return static_cast<float>(World::current().time().time); }
double Time::time_precise() { return World::current().time().time; }
float Time::delta_time() { return World::current().time().delta_time; }
float Time::unscaled_delta_time() { return World::current().time().unscaled_delta_time; }
float Time::unscaled_time() { return static_cast<float>(World::current().time().unscaled_time); }
float Time::time_scale() { return World::current().time().time_scale; }
// Negative scales become 0, which stops game time and physics but not unscaled time.
void Time::set_time_scale(float s) { World::current().time().time_scale = s < 0 ? 0 : s; }
float Time::fixed_delta_time() { return World::current().time().fixed_delta_time; }
uint64_t Time::frame_count() { return World::current().time().frame_count; }
int Time::target_frame_rate() { return World::current().time().target_frame_rate; }
void Time::set_target_frame_rate(int fps) { World::current().time().target_frame_rate = fps; }

double Time::realtime_since_startup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

int64_t Time::utc_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Time::utc_date() {
  std::time_t t = static_cast<std::time_t>(utc_seconds());
  std::tm tm{};
  gmtime_r(&t, &tm);
  // Ten characters and the terminator fit in 16 bytes.
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

namespace detail {
double routine_game_time() { return World::current().time().time; }
double routine_real_time() { return Time::realtime_since_startup(); }
uint64_t routine_frame() { return World::current().time().frame_count; }
}  // namespace detail

}  // namespace eng
