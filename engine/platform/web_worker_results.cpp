// The finished-results queue every transfer backend shares: results go in from wherever a
// transfer ends (the worker thread, or the browser's callbacks) and out to the main thread.
#include "engine/platform/internal/web_worker.h"

namespace eng::web {

std::vector<Result> Worker::take_finished() {
  std::lock_guard lock(mutex_);
  std::vector<Result> out;
  out.swap(finished_);
  return out;
}

void Worker::publish(Result r) {
  std::lock_guard lock(mutex_);
  finished_.push_back(std::move(r));
}

}  // namespace eng::web
