/*
 * Keeps a world's walkable surface, the crowd on it and the list of agents in step with each
 * other. A bake gathers the markers, hashes them with the settings, and either reuses the cached
 * data or bakes anew; `install` then builds the mesh and a new crowd and lets the agents join.
 * Agents hold a crowd pointer and a slot number that mean something only for the current crowd, so
 * both are reset whenever it is replaced or dropped. Each advance steps the crowd once, between
 * the agents' before and after calls.
 */
#include "engine/nav/nav_system.h"

#include <algorithm>
#include <cstdio>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"

namespace eng {

NavSystem& NavSystem::of(World& world) { return world.system_or_default<NavSystem>(); }

NavSystem::NavSystem(World& world) : world_(world) {}

NavSystem::~NavSystem() {
  // Agents outlive the system only while the world tears down; leave them pointing at nothing.
  for (NavMeshAgent* a : agents_) {
    a->system_ = nullptr;
    a->crowd_ = nullptr;
    a->slot_ = -1;
  }
}

NavBuildInput NavSystem::gather() {
  NavBuildInput in;
  for (NavSurface* s : world_.find_objects_of_type<NavSurface>()) {
    if (!s->enabled() || s->object().destroying()) continue;
    std::string problem;
    // A marker that cannot be used is logged and passed over; the others are still baked.
    if (!s->append_to(in, problem)) log::error("NavSurface on '" + s->object().path() + "': " + problem);
  }
  return in;
}

bool NavSystem::bake_now() {
  NavBuildInput in = gather();
  last_reused_ = false;
  if (in.empty()) {
    last_error_ = "no walkable geometry: the scene has no usable NavSurface";
    clear();
    return false;
  }
  const uint64_t hash = in.hash(bake_settings);
  // The hash covers the settings too, so changing `bake_settings` leads to a new bake even when
  // the geometry is the same.
  if (data_ && data_->input_hash == hash) {
    last_reused_ = true;
    last_error_.clear();
    if (mesh_ && mesh_->input_hash() == hash) return true;  // agents keep walking undisturbed
    // Reached when the cached data still matches but its mesh is gone, for example after `clear`:
    // the mesh is rebuilt without baking.
    return install(*data_);
  }
  NavBakeResult r = bake_nav_mesh(in, bake_settings);
  last_seconds_ = r.seconds;
  if (!r.ok()) {
    last_error_ = r.error;
    log::error("walkable surface: " + r.error);
    clear();
    return false;
  }
  char line[160];
  std::snprintf(line, sizeof line, "walkable surface baked: %d polygons in %d of %d x %d tiles, %.1f ms",
                r.data.polygon_count(), static_cast<int>(r.data.tiles.size()), r.tiles_x, r.tiles_z, r.seconds * 1e3);
  log::info(line);
  // Moved only now, because the log line above still reads `r.data`.
  data_ = std::move(r.data);
  return install(*data_);
}

bool NavSystem::load(NavMeshData data) {
  last_reused_ = false;
  // Loaded data takes the place of the cached bake, so a later `bake_now` whose input has the same
  // hash reuses it.
  data_ = std::move(data);
  return install(*data_);
}

bool NavSystem::install(const NavMeshData& data) {
  std::string error;
  // The new mesh is built beside the old one, which is replaced only on success. A failure drops
  // the old surface as well.
  auto mesh = NavMesh::create(data, &error);
  if (!mesh) {
    last_error_ = error;
    log::error("walkable surface: " + error);
    clear();
    return false;
  }
  last_error_.clear();
  // The old crowd goes before the mesh it walks on is replaced.
  crowd_.reset();
  for (NavMeshAgent* a : agents_) {
    a->crowd_ = nullptr;
    a->slot_ = -1;
  }
  mesh_ = std::move(mesh);
  crowd_ = std::make_unique<NavCrowd>(*mesh_, crowd_settings.max_agents, crowd_settings.max_agent_radius);
  // Joining may drop an agent's goal (and log); work on a copy in case that reaches game code.
  std::vector<NavMeshAgent*> agents = agents_;
  for (NavMeshAgent* a : agents) a->join(*crowd_);
  return true;
}

void NavSystem::clear() {
  crowd_.reset();
  mesh_.reset();
  for (NavMeshAgent* a : agents_) {
    a->crowd_ = nullptr;
    a->slot_ = -1;
    // An agent on its way falls back to waiting rather than losing its goal, so it can set off
    // again on the next surface.
    if (a->goal_ == NavMeshAgent::Goal::walking) a->goal_ = NavMeshAgent::Goal::waiting_for_surface;
  }
}

void NavSystem::attach(NavMeshAgent& agent) {
  // Keeps an agent that attaches twice from being listed, and so stepped, twice.
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
  if (crowd_) agent.join(*crowd_);
}

void NavSystem::detach(NavMeshAgent& agent) {
  if (agent.crowd_ && agent.slot_ >= 0) agent.crowd_->remove(agent.slot_);
  agent.crowd_ = nullptr;
  agent.slot_ = -1;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavSystem::on_scene_loaded(World&, const std::string&) {
  if (skip_next_scene_bake_) {
    // The skip is good for one load; the next one bakes again.
    skip_next_scene_bake_ = false;
    return;
  }
  bake_now();
}

void NavSystem::on_advance(World&, float dt) {
  if (dt <= 0 || !crowd_) return;  // time stands still: nobody moves, not even to make room
  std::vector<NavMeshAgent*> walking;
  for (NavMeshAgent* a : agents_) {
    if (!a->is_active_and_enabled()) continue;  // being removed this frame
    if (a->slot_ < 0) a->join(*crowd_);         // the crowd was full when it came
    if (a->slot_ >= 0) walking.push_back(a);
  }
  std::vector<Vec3> from;
  from.reserve(walking.size());
  for (NavMeshAgent* a : walking) {
    a->before_step();
    from.push_back(crowd_->position(a->slot_));
  }
  crowd_->update(dt);
  // Compares the crowd's positions before and after the update, so it counts ground really
  // covered, not the speed asked for.
  for (size_t i = 0; i < walking.size(); ++i) walked_ += distance(from[i], crowd_->position(walking[i]->slot_));
  for (NavMeshAgent* a : walking) a->after_step(dt);
}

}  // namespace eng
