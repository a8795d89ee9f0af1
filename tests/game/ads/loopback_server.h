#pragma once
// A real HTTP server on 127.0.0.1 (ephemeral port) serving fixed answers by path, for the ad
// layer's tests. Paths not set answer 404. Each answer can be delayed or made to hang.
#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct CannedAnswer {
  int status = 200;
  std::string body;
  std::string type = "text/plain";
  std::string location;  // redirect target for 3xx
};

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  void set(const std::string& path, CannedAnswer a);
  void set(const std::string& path, const std::string& body, const std::string& type = "text/plain") {
    set(path, CannedAnswer{200, body, type, ""});
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int hits(const std::string& path) const;
  int total_hits() const;
  std::vector<std::string> posted() const;  // bodies of POST requests, in order

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, CannedAnswer> answers_;
  std::map<std::string, int> hits_;
  std::vector<std::string> posted_;
};

// A small PNG of a solid colour.
std::string solid_png(int w, int h, uint8_t r, uint8_t g, uint8_t b);
