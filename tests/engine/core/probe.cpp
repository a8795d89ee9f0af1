/*
 * Turns callbacks and messages received by the shared test components into journal lines, with
 * Probe falling back to scene_journal and the receivers also storing values in got.
 */
#include "tests/engine/core/probe.h"

#include <cstdio>

namespace core_test {

ENGINE_REGISTER(Probe)
ENGINE_REGISTER(IntReceiver)
ENGINE_REGISTER(FloatReceiver)

Journal* Probe::scene_journal = nullptr;

void Probe::note(std::string_view what) {
  if (Journal* j = journal ? journal : scene_journal) j->add(label, what);
  // Stands outside the journal check, so the hook runs even without a journal.
  if (hook) hook(*this, what);
}

void IntReceiver::damage_is(int v) {
  got.push_back(v);
  if (journal) journal->add(label, "int=" + std::to_string(v));
}

void FloatReceiver::damage_is(float v) {
  got.push_back(v);
  char text[32];
  std::snprintf(text, sizeof text, "float=%g", v);
  if (journal) journal->add(label, text);
}

Probe& make_probe(eng::World& w, Journal& j, const std::string& label, eng::Object* parent) {
  return *w.create(label, parent).add_component<Probe>(label, &j);
}

}  // namespace core_test
