#pragma once
// Inside the web requests: one thread drives every transfer at once through libcurl's multi
// interface, so a slow server never holds up the others and shutting down is one wake-up away.
// In the browser (web_worker_fetch.cpp) the page's fetch carries them instead, on the main thread.
// Jobs go in from the main thread; results come out to it. Nothing here touches a WebRequest.
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/web_request.h"

namespace eng::web {

struct Job {
  uint64_t id = 0;
  std::string url;
  WebRequestOptions options;
};

struct Result {
  uint64_t id = 0;
  WebError kind = WebError::None;
  std::string error;
  int status = 0;
  std::string body;
  std::shared_ptr<const render::Image> image;
};

class Worker {
 public:
  Worker();
  // Stops the thread; transfers still running are abandoned and report nothing.
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void submit(Job job);
  void cancel(uint64_t id);
  std::vector<Result> take_finished();

 // One transfer in flight, as the backend keeps it; complete() is how an asynchronous backend
  // (the browser's) hands a finished one back.
  struct Transfer;
  void complete(Transfer& t);

 private:
  void run();
  void start(Job job);
  void finish(Transfer& t, int curl_code);
  void publish(Result r);

  void* multi_ = nullptr;  // CURLM*, kept out of this header
  std::mutex mutex_;
  std::vector<Job> incoming_;
  std::vector<uint64_t> cancels_;
  std::vector<Result> finished_;
  bool stop_ = false;
  std::vector<std::unique_ptr<Transfer>> active_;  // worker thread only
  std::thread thread_;
};

}  // namespace eng::web
