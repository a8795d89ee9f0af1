#pragma once
// A real HTTP server on 127.0.0.1 (ephemeral port) for the web request tests. Its endpoints:
//   /text          "hello, links"
//   /image.png     a 4x3 PNG: top row red, bottom row blue
//   /broken.png    a PNG signature followed by junk
//   /giant.png     a PNG header that claims 6000 x 6000 pixels
//   /missing       404 with the body "no such file"
//   /slow          answers only when the server stops (or after 20 s)
//   /big           2 MiB with a Content-Length
//   /big_chunked   2 MiB, chunked (no length known in advance)
//   /redirect      302 to /text
//   /redirect_file 302 to a file: address
#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>

class TestServer {
 public:
  TestServer();
  ~TestServer();
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }
  int slow_requests() const { return slow_requests_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> slow_requests_{0};
};

// A PNG of `w` x `h` RGBA pixels (rows top to bottom), made with the image writer.
std::string make_png(int w, int h, const std::vector<uint8_t>& rgba);
// A loopback port on which nothing listens (bound once, then closed).
int closed_port();
