// The world's scene loading: scenes read and built (staged) now or on a worker, then switched in
// at the end of a frame, with the objects kept across scenes carried over.
#include <algorithm>
#include <future>

#include "engine/core/log.h"
#include "engine/core/scene_io.h"
#include "engine/core/world.h"

namespace eng {

struct SceneLoad::Pending {
  std::future<std::shared_ptr<const Json>> parsed;
  std::shared_ptr<SceneDocument> doc;
};

// ---- scenes ----

void World::abandon_scene_loads() {
  for (auto& s : async_loads_) {
    if (!s->pending_) continue;
    // The worker reads through our asset database: let it finish before that goes away.
    if (s->pending_->parsed.valid()) s->pending_->parsed.wait();
    if (s->pending_->doc) scene_io::discard_staged(*this, s->pending_->doc->staged_roots);
  }
  async_loads_.clear();
  if (pending_scene_) scene_io::discard_staged(*this, pending_scene_->staged_roots);
  pending_scene_.reset();
}

std::shared_ptr<SceneDocument> World::read_scene(const std::string& name) {
  auto doc = std::make_shared<SceneDocument>();
  doc->name = name;
  doc->file = assets_.path_of("scenes/" + name).string();
  doc->doc = assets_.json("scenes/" + name);
  scene_io::build_scene(*this, *doc);
  return doc;
}

void World::load_scene(std::string_view name) {
  auto doc = read_scene(std::string(name));
  if (pending_scene_) scene_io::discard_staged(*this, pending_scene_->staged_roots);
  // From inside a callback between frames, switching now would free the caller's own object.
  if (in_frame_ || callback_depth_ > 0) {
    pending_scene_ = doc;
  } else {
    switch_scene(doc->name, doc);
  }
}

void World::load_scene_additive(std::string_view name) {
  auto doc = read_scene(std::string(name));
  for (Object* r : doc->staged_roots) {
    r->staged_ = false;
    roots_.push_back(r);
  }
  for (Object* r : doc->staged_roots) activate_loaded(*r);
}

void World::reload_scene() {
  if (active_scene_.empty()) {
    log::error("reload: no scene is loaded");
    return;
  }
  load_scene(active_scene_);
}

void World::switch_scene(const std::string& name, std::shared_ptr<SceneDocument> doc) {
  CallbackScope scope(*this);
  std::vector<Object*> old;
  for (Object* r : roots_)
    if (!r->kept_across_scenes_) old.push_back(r);
  std::vector<Ref<Object>> refs(old.begin(), old.end());
  for (auto& r : refs)
    if (Object* o = r.get()) {
      o->visit([](Object& x) { x.destroying_ = true; });
      destroy_now(*o);
    }
  // Kept objects keep their delayed destruction; the rest went with the old scene.
  delayed_destroy_.erase(std::remove_if(delayed_destroy_.begin(), delayed_destroy_.end(),
                                        [](const DelayedDestroy& d) { return !d.object; }),
                         delayed_destroy_.end());
  pending_destroy_.erase(std::remove_if(pending_destroy_.begin(), pending_destroy_.end(),
                                        [](const Ref<Object>& r) { return !r; }),
                         pending_destroy_.end());
  compact_components();
  active_scene_ = name;
  for (Object* r : doc->staged_roots) {
    r->staged_ = false;
    roots_.push_back(r);
  }
  std::vector<Ref<Object>> fresh(doc->staged_roots.begin(), doc->staged_roots.end());
  doc->staged_roots.clear();
  for (auto& r : fresh)
    if (Object* o = r.get()) activate_loaded(*o);
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->on_scene_loaded(*this, name);
  log::info("scene '" + name + "' loaded (" + std::to_string(objects_.size()) + " objects)");
}

std::shared_ptr<SceneLoad> World::load_scene_async(std::string_view name) {
  auto op = std::make_shared<SceneLoad>();
  op->scene_ = std::string(name);
  op->pending_ = std::make_shared<SceneLoad::Pending>();
  std::string id = "scenes/" + op->scene_;
  // Reading and parsing happen on a worker; building the objects happens on the main thread.
  op->pending_->parsed = std::async(std::launch::async, [this, id] { return assets_.json(id); });
  op->progress_ = 0.1f;
  async_loads_.push_back(op);
  return op;
}

void World::poll_async_loads() {
  for (auto& op : async_loads_) {
    auto& p = *op->pending_;
    if (op->done_) continue;
    if (!p.doc) {
      // With a fixed frame time (tests, bots, benchmarks) a run must not depend on how fast the
      // worker happens to be: the load is taken at its first poll, so the same seed plays the
      // same frames however loaded the machine is.
      if (fixed_frame_time_ > 0 && p.parsed.valid()) p.parsed.wait();
      if (p.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        op->progress_ = std::min(0.5f, op->progress_ + 0.05f);
        continue;
      }
      try {
        auto doc = std::make_shared<SceneDocument>();
        doc->name = op->scene_;
        doc->file = assets_.path_of("scenes/" + op->scene_).string();
        doc->doc = p.parsed.get();
        scene_io::build_scene(*this, *doc);
        p.doc = doc;
        op->progress_ = 0.9f;
      } catch (const std::exception& e) {
        op->error_ = e.what();
        op->done_ = true;
        log::error(std::string("scene load failed: ") + e.what());
        continue;
      }
    }
    if (op->allow_activation && !pending_scene_) {
      pending_scene_ = p.doc;
      p.doc.reset();
      op->progress_ = 1.f;
      op->done_ = true;
    }
  }
  async_loads_.erase(std::remove_if(async_loads_.begin(), async_loads_.end(), [](auto& o) { return o->done_; }),
                     async_loads_.end());
}

}  // namespace eng
