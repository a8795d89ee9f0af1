/*
 * Serves files from a directory tree and generated ad records over HTTP on the loopback address,
 * and can spoil its answers in one chosen way. The constructor binds the port, then starts a
 * thread that listens; requests are handled in answer, which first builds a proper body and type
 * and then applies the fault. Errors such as a missing file return before that step, so a fault
 * changes only requests that would have succeeded. Stopping ends the listener and joins its
 * thread.
 */
#include "tools/promo_server/promo_tree_server.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace promo {
namespace {

struct FaultName {
  const char* name;
  Fault fault;
};
// Read in both directions, by parse_fault and fault_name. A fault without a row cannot be chosen
// by name and prints as "?".
constexpr FaultName kFaults[] = {{"none", Fault::None},           {"slow", Fault::Slow},
                                 {"truncated", Fault::Truncated}, {"oversized", Fault::Oversized},
                                 {"garbage", Fault::Garbage},     {"redirect_scheme", Fault::RedirectScheme},
                                 {"not_image", Fault::NotImage},  {"error", Fault::ServerError}};

// The comparison is case-sensitive: "a.PNG" is sent as application/octet-stream, and the not_image
// fault then leaves it alone.
std::string content_type(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg") return "image/jpeg";
  if (ext == ".html") return "text/html";
  return "application/octet-stream";
}

bool read_file(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

// An unknown name leaves out as it was.
bool parse_fault(const std::string& name, Fault& out) {
  for (const auto& f : kFaults)
    if (name == f.name) {
      out = f.fault;
      return true;
    }
  return false;
}

const char* fault_name(Fault f) {
  for (const auto& n : kFaults)
    if (n.fault == f) return n.name;
  return "?";
}

PromoTreeServer::PromoTreeServer(std::filesystem::path tree, int port, Fault fault) : tree_(std::move(tree)), fault_(fault) {
  if (!std::filesystem::is_directory(tree_)) throw std::runtime_error("no promotion tree at " + tree_.string());
  // A connection closes after one request, so no worker is left waiting on an idle one.
  server_.set_keep_alive_max_count(1);
  // The browser build reads these answers from a page on another origin (and that page is
  // cross-origin isolated): every answer allows it.
  server_.set_default_headers({{"Access-Control-Allow-Origin", "*"}, {"Cross-Origin-Resource-Policy", "cross-origin"}});
  server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
  // Port 0 lets the system pick a free port. Binding here, before the thread starts, means the
  // port is known and a failure can be thrown to the caller.
  if (port == 0) port_ = server_.bind_to_any_port("127.0.0.1");
  else port_ = server_.bind_to_port("127.0.0.1", port) ? port : -1;
  if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // Waits up to 400 times 5 ms, or 2 s, for the listener to come up, so that a caller can normally
  // connect as soon as the constructor returns.
  for (int i = 0; i < 400 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

PromoTreeServer::~PromoTreeServer() { stop(); }

// After the first call the thread is no longer joinable, so an explicit stop followed by the
// destructor does nothing more. The server must be stopped before the join, which would otherwise
// wait on a loop that does not end.
void PromoTreeServer::stop() {
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

void PromoTreeServer::answer(const httplib::Request& req, httplib::Response& res) {
  ++requests_;
  std::string body, type;
  if (req.path == "/ad") {
    std::string kind = req.has_param("type") ? req.get_param_value("type") : "interstitial";
    // Only these three words go on into the JSON below, which is why it can be joined together
    // without escaping.
    if (kind != "interstitial" && kind != "banner" && kind != "rewarded") {
      res.status = 400;
      res.set_content("unknown ad type", "text/plain");
      return;
    }
    body = "{\"image\":\"creatives/" + kind + ".png\",\"click\":\"https://example.org/sponsor\"}";
    type = "application/json";
  } else {
    // The route guarantees a leading slash. "/" becomes "index.json" and "/promo/" becomes
    // "promo/index.json".
    std::string rel = req.path.substr(1);
    if (rel.empty() || rel.back() == '/') rel += "index.json";
    if (rel.find("..") != std::string::npos || rel.find('\\') != std::string::npos) {
      res.status = 400;
      return;
    }
    std::filesystem::path file = tree_ / rel;
    if (!std::filesystem::is_regular_file(file) || !read_file(file, body)) {
      res.status = 404;
      res.set_content("no such file", "text/plain");
      return;
    }
    type = content_type(file);
  }
  // Taken from the type before any fault: not_image swaps the body but keeps the image type, so
  // the label and the content disagree.
  const bool image = type == "image/png" || type == "image/jpeg";
  switch (fault_) {
    case Fault::None: break;
    case Fault::Slow: std::this_thread::sleep_for(std::chrono::milliseconds(1500)); break;
    // The length header is worked out from the shortened body, so the client sees a complete
    // answer holding half a file: 1001 bytes become 500.
    case Fault::Truncated: body.resize(body.size() / 2); break;
    case Fault::Oversized: body.append(12u << 20, 'x'); break;  // past every size limit of the game
    case Fault::Garbage: {
      // An xorshift generator restarted from the same value for each answer, so equal lengths get
      // equal noise. The start must not be zero, since zero would stay zero.
      uint32_t x = 2463534242u;
      for (char& c : body) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
      }
      break;
    }
    case Fault::RedirectScheme:
      res.status = 302;
      res.set_header("Location", "file:///etc/passwd");
      return;
    case Fault::NotImage:
      if (image) body = "<html><body>this is not a picture</body></html>";
      break;
    case Fault::ServerError:
      res.status = 500;
      res.set_content("internal error", "text/plain");
      return;
  }
  res.set_content(body, type);
}

}  // namespace promo
