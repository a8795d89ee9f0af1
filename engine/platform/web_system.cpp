/*
 * Links requests on the main thread to the worker thread by id. submit stores the request in
 * pending_ and sends the worker a job; on_input collects results, fills in the matching requests
 * and drops them from pending_. Holding a shared pointer there keeps a request alive even if its
 * caller lets go.
 */
#include "engine/platform/web_system.h"

#include "engine/platform/internal/web_worker.h"

namespace eng {

WebSystem& WebSystem::of(World& world) { return world.system_or_default<WebSystem>(); }

WebSystem::WebSystem() : worker_(std::make_shared<web::Worker>()) {}

WebSystem::~WebSystem() {
  worker_.reset();  // joins the thread; nothing more will be answered
  // Results held back or never collected still have their request in pending_, so those end as
  // Cancelled too.
  for (auto& [id, r] : pending_) {
    r->done_ = true;
    r->error_kind_ = WebError::Cancelled;
    r->error_ = "cancelled: the game is shutting down";
  }
}

void WebSystem::submit(World& world, const std::shared_ptr<WebRequest>& request) {
  request->id_ = next_id_++;
  request->requested_frame_ = world.time().frame_count;
  request->worker_ = worker_;
  pending_.emplace(request->id_, request);
  worker_->submit(web::Job{request->id_, request->url_, request->options_});
}

void WebSystem::on_input(World& world) {
  const uint64_t frame = world.time().frame_count;
  std::vector<web::Result> results = std::move(held_);
  held_.clear();
  for (web::Result& res : worker_->take_finished()) results.push_back(std::move(res));
  for (web::Result& res : results) {
    auto it = pending_.find(res.id);
    if (it == pending_.end()) continue;
    WebRequest& r = *it->second;
    // A request made in frame 10 whose result is seen in frame 10 is held, then handed over in
    // frame 11.
    if (r.requested_frame_ >= frame) {  // made earlier in this very frame: hand over next frame
      held_.push_back(std::move(res));
      continue;
    }
    r.done_ = true;
    r.error_kind_ = res.kind;
    r.error_ = std::move(res.error);
    r.status_ = res.status;
    r.body_ = std::move(res.body);
    r.image_ = std::move(res.image);
    r.completed_frame_ = frame;
    pending_.erase(it);
  }
}

}  // namespace eng
