/*
 * Implements the local HTTP server and the helpers that the web tests fetch from. The constructor
 * registers the handlers, binds a free port and starts a listening thread, returning once the
 * server runs, so a test can send requests at once. The image endpoints share one small PNG built
 * in memory and damage copies of it. The handlers run on the server's threads, so the stop flag
 * and the counter of slow requests are atomic.
 */
#include "test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {
// The image writer's callback: ctx is the output string, and appending keeps the result right
// however many pieces the data comes in.
void append(void* ctx, void* data, int size) {
  static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

// rgba must hold w * h * 4 bytes with no padding between rows, since the stride passed is w * 4. A
// failed write becomes an exception, not an empty image.
std::string make_png(int w, int h, const std::vector<uint8_t>& rgba) {
  std::string out;
  if (!stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4)) throw std::runtime_error("png writer");
  return out;
}

int closed_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system to pick a free port; getsockname then reads back which one it chose.
  a.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

TestServer::TestServer() {
  server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello, links", "text/plain");
  });
  // Filling with 255 makes each pixel opaque, as the loop below sets red, green and blue but
  // leaves alpha alone.
  std::vector<uint8_t> px(4 * 3 * 4, 255);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = &px[(y * 4 + x) * 4];
      p[0] = y == 0 ? 255 : 0;                      // top row red
      // Columns 0 to 3 get 0, 60, 120 and 180, so a mirrored image can be told from a correct one.
      p[1] = static_cast<uint8_t>(x * 60);          // green grows to the right
      p[2] = y == 2 ? 255 : 0;                      // bottom row blue
    }
  std::string png = make_png(4, 3, px);
  server_.Get("/image.png", [png](const httplib::Request&, httplib::Response& res) {
    res.set_content(png, "image/png");
  });
  server_.Get("/broken.png", [png](const httplib::Request&, httplib::Response& res) {
    // The first 8 bytes are the PNG signature, so the data is recognised as a PNG and fails later,
    // in decoding.
    res.set_content(png.substr(0, 8) + std::string(200, 'x'), "image/png");
  });
  server_.Get("/giant.png", [png](const httplib::Request&, httplib::Response& res) {
    std::string g = png;  // same file with the IHDR width and height rewritten (stb does not check CRCs)
    // PNG numbers are big-endian, so the highest byte goes first: 6000 is 0x1770 and becomes 00 00
    // 17 70.
    auto put32 = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) g[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    };
    // Width sits at byte 16, after the 8-byte signature and the chunk's 4-byte length and 4-byte
    // type; height follows at 20.
    put32(16, 6000);
    put32(20, 6000);
    res.set_content(g, "image/png");
  });
  server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("no such file", "text/plain");
  });
  server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
    // Counted before the wait, so a test can tell that its request is being held here.
    ++slow_requests_;
    // Looks at the stop flag every 10 ms, so shutdown need not sit out the full 2000 rounds.
    for (int i = 0; i < 2000 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content("late", "text/plain");
  });
  server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(2u << 20, 'b'), "application/octet-stream");
  });
  server_.Get("/big_chunked", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
      // offset is the number of bytes sent so far. 2 MiB is 128 blocks of 16384, so the body ends
      // exactly on a block.
      if (offset >= (2u << 20)) {
        sink.done();
        return true;
      }
      std::string block(16384, 'c');
      return sink.write(block.data(), block.size());
    });
  });
  server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
  server_.Get("/redirect_file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/hostname");
  });

  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("test server could not bind 127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
  // Must be set before the join: a /slow handler still waiting would otherwise hold up the
  // shutdown for as long as 20 s.
  stopping_ = true;
  server_.stop();
  thread_.join();
}
