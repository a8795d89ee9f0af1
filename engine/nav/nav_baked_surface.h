#pragma once
// Walkable surfaces baked when content is built, not when a scene loads.
//
//   { "type": "NavBakedScene" }                                    on a scene object: this scene's
//       surface comes from baked files, so its load bakes nothing (and drops the last surface)
//   { "type": "NavBakedSurface", "file": "levels/level_13.nav" }   loads that file's tiles on
//       creation (NavMeshData::from_bytes checks every count and index)
//
// A missing or damaged file is logged once, naming the object and the file; the scene carries on
// without a surface (agents wait where they stand).
#include <string>

#include "engine/core/core.h"

namespace eng {

class NavBakedScene : public Component {
  ENGINE_COMPONENT(NavBakedScene)
 public:
  void awake() override;
  static void describe(TypeBuilder<NavBakedScene>&) {}
};

class NavBakedSurface : public Component {
  ENGINE_COMPONENT(NavBakedSurface)
 public:
  std::string file;  // below the asset folder
  void awake() override;
  bool loaded() const { return loaded_; }
  static void describe(TypeBuilder<NavBakedSurface>& t) { t.field("file", &NavBakedSurface::file); }

 private:
  bool loaded_ = false;
};

}  // namespace eng
