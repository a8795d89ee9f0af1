/*
 * Exercises the on-disk event queue and the uploader that empties it. The queue tests append, read
 * back and drop events in a file, then check order, damage handling, the size bound and what
 * survives a killed writer. The uploader tests step a World frame by frame while a local HTTP
 * server on its own thread answers from a script of statuses. An event must stay in the file until
 * a batch holding it has been accepted, so the tests compare the file with the upload counts after
 * each answer.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/core.h"
#include "engine/platform/analytics_queue.h"
#include "engine/platform/analytics_uploader.h"

namespace {

// Gives a path at which no file exists yet. The process id in the folder name keeps parallel runs
// apart, and the removal clears what an earlier test in this process left under the same name.
std::filesystem::path fresh_file(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("sniper_analytics_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto f = dir / name;
  std::filesystem::remove(f);
  return f;
}

// The time is derived from the value, so a mixed-up timestamp shows: event 1 carries 1001, event 2
// carries 1002.
eng::AnalyticsEvent event(const std::string& name, long long v) { return {name, {{"level_number", v}}, 1000 + v}; }

// Flattens events to "name=value" so that a whole queue compares in one line. It reads the first
// parameter, and at() throws for an event that has none.
std::vector<std::string> names(const std::vector<eng::AnalyticsEvent>& es) {
  std::vector<std::string> out;
  for (auto& e : es) out.push_back(e.name + "=" + std::to_string(e.params.at(0).second));
  return out;
}

TEST(AnalyticsQueue, KeepsEventsInOrderAcrossReopening) {
  auto f = fresh_file("order.jsonl");
  {
    // This queue is destroyed before the file is opened again, so what the second queue reads can
    // come from the file alone.
    eng::AnalyticsQueue q(f);
    ASSERT_TRUE(q.append(event("a_Level_Start", 1)));
    ASSERT_TRUE(q.append(event("a_Level_Start", 2)));
  }
  eng::AnalyticsQueue again(f);
  // Appending before reading shows that reopening continues the file instead of truncating it.
  ASSERT_TRUE(again.append(event("a_Level_Complete", 2)));
  auto all = again.read_all();
  EXPECT_EQ(names(all), (std::vector<std::string>{"a_Level_Start=1", "a_Level_Start=2", "a_Level_Complete=2"}));
  EXPECT_EQ(all[0].time_ms, 1001);
}

TEST(AnalyticsQueue, TornOrDamagedLinesAreSkipped) {
  auto f = fresh_file("torn.jsonl");
  eng::AnalyticsQueue q(f);
  q.append(event("first", 1));
  {
    // q stays alive while a second stream writes to its file, so read_all must look at the file
    // itself to see these lines.
    std::ofstream out(f, std::ios::app | std::ios::binary);
    out << "{\"event\": 12}\n"            // not a name
        << "garbage\n"                    // not JSON
        << "{\"event\":\"cut\",\"par";    // killed in the middle of a write: no line break
  }
  size_t damaged = 0;
  auto all = q.read_all(&damaged);
  EXPECT_EQ(names(all), (std::vector<std::string>{"first=1"}));
  // Two, not three: the first two bad lines end in a line break and are counted, while the cut one
  // has none and is left out of the count.
  EXPECT_EQ(damaged, 2u);
}

TEST(AnalyticsQueue, AKilledWriterLosesAtMostTheEventItWasWriting) {
  auto f = fresh_file("killed.jsonl");
  // The child uses this pipe to say that enough events are written; without it the parent could
  // kill the child before it had written anything.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The 64 MiB bound keeps the queue from dropping old events during the run. Were any dropped,
    // the check below that the values start at 0 would fail.
    eng::AnalyticsQueue q(f, 64u << 20);
    // The loop has no exit, so the child ends by SIGKILL alone and never returns into the test
    // runner or runs the queue's destructor.
    for (long long i = 0;; ++i) {
      q.append(event("e", i));
      // Sent after the append of event 200, so events 0 to 200 are in by then. That is 201 events,
      // hence the strict "greater than 200" below.
      if (i == 200) (void)::write(ready[1], "x", 1);
    }
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);  // at least 200 events are in
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  size_t damaged = 0;
  auto all = eng::AnalyticsQueue(f).read_all(&damaged);
  EXPECT_EQ(damaged, 0u);  // a torn last write has no line break and is not read as a line at all
  ASSERT_GT(all.size(), 200u);
  // Value equal to index rules out a gap, a duplicate and a reordering among the survivors.
  for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i].params[0].second, static_cast<long long>(i));
}

TEST(AnalyticsQueue, StaysWithinItsBoundByDroppingTheOldest) {
  auto f = fresh_file("bound.jsonl");
  // The bound is in bytes, compared with the file size below. The 200 events do not fit in it, so
  // appends must succeed while older lines make room.
  eng::AnalyticsQueue q(f, 2000);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(q.append(event("e", i)));
  EXPECT_LE(std::filesystem::file_size(f), 2000u);
  auto all = q.read_all();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back().params[0].second, 199);  // the newest is always kept
  // Each value is one above the last, so events were dropped from the front and never from the
  // middle.
  for (size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i].params[0].second, all[i - 1].params[0].second + 1);
}

TEST(AnalyticsQueue, DropHeadRemovesExactlyTheUploadedEvents) {
  auto f = fresh_file("drop.jsonl");
  eng::AnalyticsQueue q(f);
  for (int i = 1; i <= 5; ++i) q.append(event("e", i));
  // Reading the head removes nothing; the uploader needs that, since it may drop lines only after
  // they are accepted.
  EXPECT_EQ(q.head_lines(2).size(), 2u);
  ASSERT_TRUE(q.drop_head(2));
  EXPECT_EQ(names(q.read_all()), (std::vector<std::string>{"e=3", "e=4", "e=5"}));
  // Asking for more than the three events left is no error: it empties the queue.
  ASSERT_TRUE(q.drop_head(10));
  EXPECT_TRUE(q.empty());
}

// A collector on 127.0.0.1 answering each POST with the next status of a script.
class Collector {
 public:
  // The script needs at least one status. The handler runs on the server's threads, so it records
  // the body and picks the status under the lock. One request per connection makes each POST
  // connect anew.
  explicit Collector(std::vector<int> statuses) : statuses_(std::move(statuses)) {
    server_.set_keep_alive_max_count(1);
    server_.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(m_);
      bodies_.push_back(req.body);
      // The body just stored sets the position: the first POST takes index 0. Once the script runs
      // out its last status repeats, so a fourth POST with three statuses takes index 2 again.
      res.status = statuses_[std::min(bodies_.size(), statuses_.size()) - 1];
      res.set_content("{}", "application/json");
    });
    // Binding comes before the thread starts, so url() has its port as soon as the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() makes the listening thread return; joining before it would wait for ever.
  ~Collector() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
  // Returns a copy, so the caller can inspect it while the handler goes on adding bodies.
  std::vector<std::string> bodies() {
    std::lock_guard lock(m_);
    return bodies_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex m_;
  std::vector<int> statuses_;
  std::vector<std::string> bodies_;
};

// Each frame is 0.1 s of game time but about 1 ms of real time. The sleep lets the network side
// make progress between steps.
void run(eng::World& w, int frames) {
  for (int i = 0; i < frames; ++i) {
    w.step(0.1f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(AnalyticsUploader, DropsABatchOnlyAfterA2xxAndBacksOffOtherwise) {
  auto f = fresh_file("upload.jsonl");
  eng::AnalyticsQueue q(f);
  for (int i = 1; i <= 3; ++i) q.append(event("e", i));
  // One status for each attempt: a server error, a redirect, then success.
  Collector c({500, 302, 200});
  eng::World w{SNIPER_TEST_FIXTURES};
  w.make_current();
  w.set_fixed_frame_time(0.1f);
  eng::AnalyticsUploadOptions o;
  o.first_delay_s = 0;
  o.retry_delay_s = 1;
  // With three events queued, a batch of two leaves one behind, which shows that the drop matches
  // what was sent.
  o.batch_size = 2;
  auto& up = w.add_system<eng::AnalyticsUploader>(q, c.url(), o);
  for (int i = 0; i < 400 && up.batches_failed() < 1; ++i) run(w, 1);
  ASSERT_EQ(up.batches_failed(), 1);
  EXPECT_EQ(q.read_all().size(), 3u);  // the 500 kept everything
  // Three frames are 0.3 s of game time against the retry delay of 1 s.
  run(w, 3);                            // well inside the one-second wait: nothing is asked
  EXPECT_EQ(c.bodies().size(), 1u);
  // This wait runs through both the 302 and the 200, which is why the failure count is 2
  // afterwards.
  for (int i = 0; i < 400 && up.batches_sent() < 1; ++i) run(w, 1);
  ASSERT_EQ(up.batches_failed(), 2);  // the redirect is not followed and not taken as a success
  ASSERT_EQ(up.batches_sent(), 1);
  EXPECT_EQ(names(q.read_all()), (std::vector<std::string>{"e=3"}));
  auto bodies = c.bodies();
  ASSERT_EQ(bodies.size(), 3u);
  // The third body is the accepted one. It must still hold events 1 and 2, because neither failure
  // removed them from the head.
  auto batch = nlohmann::json::parse(bodies[2]);
  ASSERT_TRUE(batch.is_array());
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[0]["event"], "e");
  EXPECT_EQ(batch[1]["params"]["level_number"], 2);
}

TEST(AnalyticsUploader, NothingIsSentWithoutACollector) {
  auto f = fresh_file("none.jsonl");
  eng::AnalyticsQueue q(f);
  q.append(event("e", 1));
  eng::World w{SNIPER_TEST_FIXTURES};
  w.make_current();
  auto& up = w.add_system<eng::AnalyticsUploader>(q, "");
  run(w, 50);
  EXPECT_FALSE(up.in_flight());
  // Neither a success nor a failure is counted, so no attempt was made at all, and the event stays
  // queued.
  EXPECT_EQ(up.batches_sent() + up.batches_failed(), 0);
  EXPECT_EQ(q.read_all().size(), 1u);
}

}  // namespace
