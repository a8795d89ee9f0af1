#pragma once
// The world's web service: hands requests to the worker thread and hands answers back to the main
// thread at the start of a frame (System::on_input), never in the frame a request was made.
// Routines waiting on a request therefore resume in step 5 of that later frame.
//
// When the world goes, the worker stops, transfers in flight are abandoned, and every request not
// yet answered completes at once as Cancelled.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/web_request.h"

namespace eng {

namespace web {
struct Result;
class Worker;
}  // namespace web

class WebSystem : public System {
 public:
  static WebSystem& of(World& world);

  WebSystem();
  ~WebSystem() override;

  // Queues the request; it is answered in a later frame than `world`'s current one.
  void submit(World& world, const std::shared_ptr<WebRequest>& request);
  size_t in_flight() const { return pending_.size(); }

  void on_input(World& world) override;

 private:
  std::shared_ptr<web::Worker> worker_;
  std::unordered_map<uint64_t, std::shared_ptr<WebRequest>> pending_;
  std::vector<web::Result> held_;  // answered within the frame they were asked in
  uint64_t next_id_ = 1;
};

}  // namespace eng
