#include "loopback_server.h"

#include <stb_image_write.h>

#include <chrono>
#include <stdexcept>

namespace {
// The PNG writer hands over its output through this callback; ctx is the string that collects it.
void append(void* ctx, void* data, int size) {
  static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

std::string solid_png(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  // Four bytes a pixel: 64 x 32 needs 8192. The cast makes the product size_t before it can
  // overflow int.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = 255;
  }
  std::string out;
  if (!stbi_write_png_to_func(append, &out, w, h, 4, px.data(), w * 4)) throw std::runtime_error("png writer");
  return out;
}

LoopbackServer::LoopbackServer() {
  auto answer = [this](const httplib::Request& req, httplib::Response& res) {
    CannedAnswer a;
    bool found = false;
    {
      std::lock_guard lock(mutex_);
      // Counted before the lookup, so paths that end in 404 have hits too.
      ++hits_[req.path];
      if (req.method == "POST") posted_.push_back(req.body);
      auto it = answers_.find(req.path);
      if (it != answers_.end()) {
        // Copied under the lock, so the reply is built without holding it and a later set() cannot
        // alter it.
        a = it->second;
        found = true;
      }
    }
    if (!found) {
      res.status = 404;
      res.set_content("no such file", "text/plain");
      return;
    }
    res.status = a.status;
    if (!a.location.empty()) res.set_header("Location", a.location);
    res.set_content(a.body, a.type);
  };
  server_.set_keep_alive_max_count(1);  // one request per connection: stopping never waits on an idle one
  server_.Get(R"(/.*)", answer);
  server_.Post(R"(/.*)", answer);
  // The system picks a free port, known before the thread starts listening.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // Waits up to 200 x 5 ms, one second, for the server to run.
  for (int i = 0; i < 200 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

LoopbackServer::~LoopbackServer() {
  // Stopping first makes the listening call return; otherwise the join would wait for ever.
  server_.stop();
  thread_.join();
}

void LoopbackServer::set(const std::string& path, CannedAnswer a) {
  std::lock_guard lock(mutex_);
  // Replaces any earlier answer for the path, from the next request on.
  answers_[path] = std::move(a);
}

int LoopbackServer::hits(const std::string& path) const {
  std::lock_guard lock(mutex_);
  // find() adds no entry, so a path never asked for reads as 0.
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

int LoopbackServer::total_hits() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& [p, h] : hits_) n += h;
  return n;
}

std::vector<std::string> LoopbackServer::posted() const {
  std::lock_guard lock(mutex_);
  return posted_;
}
