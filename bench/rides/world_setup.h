#pragma once
// A headless world with every service the level scene uses (null rendering and audio), and the
// level scene set up for one level with its start button pressed.
#include <vector>

#include "engine/core/core.h"

namespace rides_bench {

// `--name N` from the command line, or `def`.
int arg_int(int argc, char** argv, const char* name, int def);
double percentile(std::vector<double> v, double p);
inline double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

void install_services(eng::World& w);
// Loads the level scene for `level`; returns the seconds from the load call to the end of the
// first frame (the first frame the level can be played in).
double load_level(eng::World& w, int level, float dt);
double load_scene(eng::World& w, const char* scene, float dt);
void press_start(eng::World& w);

}  // namespace rides_bench
