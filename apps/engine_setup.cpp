#include "apps/engine_setup.h"

#include <cstdlib>

#include "engine/core/core.h"

namespace sniper_app {

bool display_available() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

struct EngineSetup::Impl {
  eng::World& world;
  bool headless;
  Options opt;
  int rc = 0;
};

EngineSetup::EngineSetup(eng::World& world, bool headless, const Options& opt)
    : impl_(std::make_unique<Impl>(Impl{world, headless, opt})) {}

EngineSetup::~EngineSetup() = default;

void EngineSetup::before_frame(bool) {}
void EngineSetup::after_frame(bool) {}

long long EngineSetup::run_window_loop(long long frames) {
  long long n = 0;
  while (!impl_->world.quit_requested() && (frames < 0 || n < frames)) {
    impl_->world.step(1.f / 60.f);
    ++n;
  }
  return n;
}

int EngineSetup::finish() { return impl_->rc; }

nlohmann::json EngineSetup::summary_extra() const { return nlohmann::json::object(); }

}  // namespace sniper_app
