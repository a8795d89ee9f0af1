// Web requests against a real HTTP server on 127.0.0.1, each waited for by a routine the way game
// code waits: the answer must reach the routine, and only in a later frame than the request.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/core.h"
#include "engine/platform/web_request.h"
#include "engine/platform/web_system.h"
#include "test_server.h"

namespace {

using eng::WebError;

// Makes its request from its first update and waits for it in a routine.
struct Fetcher : eng::Component {
  ENGINE_COMPONENT(Fetcher)
 public:
  std::string url;
  eng::WebRequestOptions options;
  bool image = false;

  std::shared_ptr<eng::WebRequest> request;
  // These two frame numbers let a test prove that the answer came in a later frame than the
  // request.
  uint64_t asked_frame = 0;
  uint64_t resumed_frame = 0;
  bool resumed = false;

  void update() override {
    // The request pointer doubles as the "already started" mark: it is null until fetch() assigns
    // it, and later updates then leave the routine alone.
    if (!request) start_routine(fetch());
  }
  // Everything after the co_await runs once the request is done, whether it succeeded or failed.
  // The resumed flag is set last, so a test that sees it can rely on resumed_frame.
  eng::Routine fetch() {
    asked_frame = eng::Time::frame_count();
    request = image ? eng::WebRequest::get_image(url, options) : eng::WebRequest::get(url, options);
    co_await request;
    resumed_frame = eng::Time::frame_count();
    resumed = true;
  }
};
ENGINE_REGISTER(Fetcher)

// Steps frames (real time passes between them) until `done` holds; bounded so a fault fails the
// test instead of hanging it.
template <class F>
bool run_until(eng::World& w, F done) {
  // The condition is checked before each step, so no frame is spent when it already holds. With 5
  // ms of sleep per round the limit is at least 10 s of real time.
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    w.step(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The last step may have been the one that met the condition, so it is checked once more.
  return done();
}

class WebRequestTest : public ::testing::Test {
 protected:
  // Declared before the world and so destroyed after it: requests still in flight are cancelled
  // while the server is there to answer.
  TestServer server;
  eng::World world{SNIPER_ASSET_DIR};
  void SetUp() override { world.set_fixed_frame_time(0.02f); }

  // Fills in the fields before the next step, hence before the first update reads them. The
  // reference belongs to the world and is good until the fetcher's object is destroyed.
  Fetcher& fetch(const std::string& url, eng::WebRequestOptions o = {}, bool image = false) {
    auto* f = world.create("fetcher").add_component<Fetcher>();
    f->url = url;
    f->options = o;
    f->image = image;
    return *f;
  }
};

struct Case {
  const char* name;
  std::string path;  // below the server, or a whole address when it has a scheme
  bool image;
  eng::WebRequestOptions options;
  WebError kind;
  // 0 where no answer came, as with a refused connection. An answer that is rejected afterwards
  // keeps its status, such as 200 for a body that is too large.
  int status;
  // Also decides the expected ok(): any text here means that the request must fail.
  std::string error_has;  // "" when it must succeed
  std::string text;       // expected body, when checked
};

eng::WebRequestOptions connecting_within(int connect_ms) {
  eng::WebRequestOptions o;
  o.connect_timeout_ms = connect_ms;
  return o;
}

eng::WebRequestOptions redirecting(int max_redirects) {
  eng::WebRequestOptions o;
  o.max_redirects = max_redirects;
  return o;
}

// Sets both limits, as the size cases need a generous time and the time cases a generous size.
eng::WebRequestOptions with(size_t max_bytes, int total_ms) {
  eng::WebRequestOptions o;
  o.max_bytes = max_bytes;
  o.total_timeout_ms = total_ms;
  return o;
}

// One table covers success, HTTP errors, limits, bad addresses, bad images and bad options. Each
// case must end by resuming its routine, since a failure that never resumed it would leave game
// code waiting for ever.
TEST_F(WebRequestTest, EachAnswerReachesItsRoutineInALaterFrame) {
  const eng::WebRequestOptions plain;
  // A whole address, as it points at a port where nothing listens and not at the test server.
  const std::string refused = "http://127.0.0.1:" + std::to_string(closed_port()) + "/text";
  // The size cases allow 64 * 1024 = 65536 bytes, the number their message must show, against
  // bodies of 2 MiB. One has a Content-Length and the other does not, so the limit must hold both
  // for an announced size and for one found while reading.
  const Case cases[] = {
      {"text", "/text", false, plain, WebError::None, 200, "", "hello, links"},
      {"redirect followed", "/redirect", false, plain, WebError::None, 200, "", "hello, links"},
      {"404 is an error with its status", "/missing", false, plain, WebError::Http, 404, "404 Not Found",
       "no such file"},
      {"slow server times out", "/slow", false, with(1u << 20, 300), WebError::Timeout, 0, "Timeout", ""},
      {"body over the limit", "/big", false, with(64 * 1024, 30000), WebError::TooLarge, 200,
       "larger than the limit of 65536 bytes", ""},
      {"chunked body over the limit", "/big_chunked", false, with(64 * 1024, 30000), WebError::TooLarge, 200,
       "larger than the limit of 65536 bytes", ""},
      {"connection refused", refused, false, plain, WebError::Connect, 0, "Couldn't connect", ""},
      {"redirect to a file address", "/redirect_file", false, plain, WebError::BadUrl, 302, "file", ""},
      {"file scheme", "file:///etc/hostname", false, plain, WebError::BadUrl, 0, "only http and https", ""},
      {"not an address", "http://", false, plain, WebError::BadUrl, 0, "not a valid address", ""},
      {"text is no image", "/text", true, plain, WebError::BadImage, 200, "not a PNG or JPEG", ""},
      {"damaged image", "/broken.png", true, plain, WebError::BadImage, 200, "damaged PNG image", ""},
      {"a total timeout of 0 would wait for ever", "/slow", false, with(1u << 20, 0), WebError::BadOptions, 0,
       "total timeout must be above 0 ms, not 0", ""},
      {"a negative total timeout", "/text", false, with(1u << 20, -5), WebError::BadOptions, 0,
       "total timeout must be above 0 ms, not -5", ""},
      {"a connect timeout of 0", "/text", false, connecting_within(0), WebError::BadOptions, 0,
       "connect timeout must be above 0 ms", ""},
      {"a negative redirect limit", "/redirect", false, redirecting(-1), WebError::BadOptions, 0,
       "redirect limit must be 0 or more", ""},
      {"image too large to decode", "/giant.png", true, plain, WebError::BadImage, 200,
       "6000x6000 is larger than the limit", ""},
  };
  for (const Case& c : cases) {
    // Only paths are joined to the server's address; anything with "://" is used as it stands.
    std::string url = c.path.find("://") != std::string::npos ? c.path : server.url(c.path);
    Fetcher& f = fetch(url, c.options, c.image);
    ASSERT_TRUE(run_until(world, [&] { return f.resumed; })) << c.name;
    const eng::WebRequest& r = *f.request;
    // Strictly greater, because an answer delivered in the asking frame would break the promise
    // that co_await always spans a frame.
    EXPECT_GT(f.resumed_frame, f.asked_frame) << c.name;
    // The routine must wake in the very frame in which the request is marked complete, not one
    // later.
    EXPECT_EQ(r.completed_frame(), f.resumed_frame) << c.name;
    EXPECT_TRUE(r.done()) << c.name;
    EXPECT_EQ(r.error_kind(), c.kind) << c.name << ": " << r.error();
    EXPECT_EQ(r.status(), c.status) << c.name;
    EXPECT_EQ(r.ok(), c.error_has.empty()) << c.name;
    if (c.error_has.empty()) {
      EXPECT_EQ(r.error(), "") << c.name;
    } else {
      EXPECT_NE(r.error().find(c.error_has), std::string::npos) << c.name << ": \"" << r.error() << "\"";
    }
    // Checked apart from success: the 404 case fails and still has to deliver the body the server
    // sent.
    if (!c.text.empty()) {
      EXPECT_EQ(r.text(), c.text) << c.name;
    }
    // The cases share one world, so the finished fetcher is removed before the next is made.
    // Neither f nor r may be used after this.
    world.destroy(f.object());
  }
}

// The file stores its top row first, while the decoded image starts with the bottom row, so the
// rows must come out flipped and the columns unchanged.
TEST_F(WebRequestTest, AnImageArrivesDecodedWithTheBottomRowFirst) {
  Fetcher& f = fetch(server.url("/image.png"), {}, true);
  ASSERT_TRUE(run_until(world, [&] { return f.resumed; }));
  ASSERT_TRUE(f.request->ok()) << f.request->error();
  const auto& img = f.request->image();
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 4);
  EXPECT_EQ(img->height, 3);
  ASSERT_EQ(img->rgba.size(), 4u * 3u * 4u);
  // Four bytes per pixel and four pixels per row: px(3, 2) starts at byte (2 * 4 + 3) * 4 = 44 of
  // the 48.
  auto px = [&](int x, int y) { return &img->rgba[static_cast<size_t>((y * 4 + x) * 4)]; };
  EXPECT_EQ(px(0, 0)[2], 255);  // row 0 is the file's bottom row: blue
  EXPECT_EQ(px(0, 0)[0], 0);
  EXPECT_EQ(px(3, 2)[0], 255);  // row 2 is the file's top row: red
  // The server gives column x a green of x * 60, so 3 * 60 = 180; a mirrored row would give 0
  // here.
  EXPECT_EQ(px(3, 2)[1], 180);  // and x grows to the right
  EXPECT_EQ(px(1, 1)[3], 255);
}

TEST_F(WebRequestTest, ASlowRequestHoldsUpNoOtherAndCanBeAborted) {
  eng::WebRequestOptions patient;
  // Longer than the 20 s that /slow can hold a request, so a timeout cannot end it before the
  // abort does.
  patient.total_timeout_ms = 60000;
  Fetcher& slow = fetch(server.url("/slow"), patient);
  world.step(0.02f);
  // The server's count shows that the request is being held there, not merely queued, before the
  // quick one starts.
  ASSERT_TRUE(run_until(world, [&] { return server.slow_requests() == 1; }));
  Fetcher& quick = fetch(server.url("/text"));
  ASSERT_TRUE(run_until(world, [&] { return quick.resumed; }));
  EXPECT_TRUE(quick.request->ok());
  EXPECT_FALSE(slow.resumed);

  // An abort must still wake the waiting routine, with Cancelled as the reason.
  slow.request->abort();
  ASSERT_TRUE(run_until(world, [&] { return slow.resumed; }));
  EXPECT_EQ(slow.request->error_kind(), WebError::Cancelled);
}

TEST(WebShutdown, DestroyingTheWorldCancelsRequestsInFlight) {
  TestServer server;
  // Held outside the inner scope so that the request can be examined after its world is gone.
  std::shared_ptr<eng::WebRequest> slow;
  {
    eng::World w(SNIPER_ASSET_DIR);
    eng::WebRequestOptions patient;
    patient.total_timeout_ms = 60000;
    slow = eng::WebRequest::get(w, server.url("/slow"), patient);
    // Without this wait the world might be destroyed before the request had reached the server,
    // and nothing would be in flight to cancel.
    ASSERT_TRUE(run_until(w, [&] { return server.slow_requests() == 1; }));
    EXPECT_FALSE(slow->done());
    EXPECT_EQ(eng::WebSystem::of(w).in_flight(), 1u);
  }
  // No frame runs after the world is destroyed, so its destruction alone must have completed the
  // request.
  EXPECT_TRUE(slow->done());
  EXPECT_EQ(slow->error_kind(), WebError::Cancelled);
  EXPECT_NE(slow->error().find("shutting down"), std::string::npos);
}

// Holds the frame rule when the network is faster than the game: no step runs during the sleep, so
// done() must stay false even though the answer has had time to arrive.
TEST(WebRequestFrames, AnAnswerThatIsAlreadyThereStillWaitsForTheNextFrame) {
  TestServer server;
  eng::World w(SNIPER_ASSET_DIR);
  w.set_fixed_frame_time(0.02f);
  auto r = eng::WebRequest::get(w, server.url("/text"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the worker finish first
  EXPECT_FALSE(r->done());  // finished on the worker, but not handed over between frames
  ASSERT_TRUE(run_until(w, [&] { return r->done(); }));
  // At least one step has to run before the hand-over, so frame 0 would mean it came too early.
  EXPECT_GE(r->completed_frame(), 1u);
  EXPECT_EQ(r->text(), "hello, links");
}

}  // namespace
