#pragma once
// The navigation service of a world: owns the walkable surface and the crowd of agents on it.
//
// When it bakes: after every scene load (on_scene_loaded) it gathers the enabled NavSurface markers
// of the active objects and bakes them; bake_now() does the same on request (tests, objects made at
// run time). If the gathered input is the same as the last bake's, the last result is reused
// instead. A scene without markers leaves no surface (agents wait for one).
// When agents move: System::on_advance (frame step 6), by the scaled frame time.
//
//   eng::NavSystem& nav = eng::NavSystem::of(world);
//   nav.bake_now();
//   if (const eng::NavMesh* mesh = nav.mesh()) mesh->find_path(a, b);
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"

namespace eng {

class NavMeshAgent;

struct NavCrowdSettings {
  int max_agents = 128;
  float max_agent_radius = 2.f;
  // How far from a destination (a box of these half sizes) the surface may be.
  Vec3 destination_search{2.f, 3.f, 2.f};
};

class NavSystem : public System {
 public:
  // The world's navigation system, installed on first use.
  static NavSystem& of(World& world);
  explicit NavSystem(World& world);
  ~NavSystem() override;

  NavBakeSettings bake_settings;    // read by the next bake
  NavCrowdSettings crowd_settings;  // read when the next surface is loaded

  // Bakes the markers now. True when a walkable surface exists afterwards; agents are placed on
  // it at once (those already walking look their destinations up again).
  bool bake_now();
  // Uses a surface baked elsewhere (a tool, a file read with NavMeshData::from_bytes).
  bool load(NavMeshData data);
  // Drops the surface; agents wait for the next one. The last bake stays cached.
  void clear();
  // The scene being loaded brings its own baked surface (NavBakedScene): its load bakes nothing.
  void skip_bake_at_this_scene_load() { skip_next_scene_bake_ = true; }

  const NavMesh* mesh() const { return mesh_.get(); }
  const NavMeshData* data() const { return data_ ? &*data_ : nullptr; }
  const NavCrowd* crowd() const { return crowd_.get(); }
  bool last_bake_reused() const { return last_reused_; }
  double last_bake_seconds() const { return last_seconds_; }
  const std::string& last_error() const { return last_error_; }
  // How far the agents have walked over the surface, all together, since the system began (m).
  double walked_distance() const { return walked_; }

  void on_scene_loaded(World& world, const std::string& scene) override;
  void on_advance(World& world, float dt) override;

 private:
  friend class NavMeshAgent;
  void attach(NavMeshAgent& agent);
  void detach(NavMeshAgent& agent);
  bool install(const NavMeshData& data);
  NavBuildInput gather();

  World& world_;
  std::optional<NavMeshData> data_;
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;  // after mesh_: it walks on it, so it goes first
  std::vector<NavMeshAgent*> agents_;
  bool last_reused_ = false;
  bool skip_next_scene_bake_ = false;
  double last_seconds_ = 0;
  double walked_ = 0;
  std::string last_error_;
};

}  // namespace eng
