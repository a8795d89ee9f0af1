/*
 * Searches the recorded callbacks by exact text, in the order they arrived, and registers the
 * three shared test components with the engine.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {

int Events::count(const std::string& what, const std::string& other) const {
  int n = 0;
  for (const auto& e : entries) n += e.what == what && e.other == other;
  return n;
}

int Events::count(const std::string& what) const {
  int n = 0;
  for (const auto& e : entries) n += e.what == what;
  return n;
}

// The pointer leads into entries, so a callback recorded later may invalidate it.
const Events::Entry* Events::first(const std::string& what) const {
  for (const auto& e : entries)
    if (e.what == what) return &e;
  return nullptr;
}

ENGINE_REGISTER(Events)
ENGINE_REGISTER(InFrame)
ENGINE_REGISTER(Mover)

}  // namespace physics_test
