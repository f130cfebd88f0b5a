#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "platform/services/queued_analytics.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// An analytics server on the loopback address, on a port of its own; it can
// be told to refuse the next few batches.
class TestServer {
 public:
  TestServer() {
    server_.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++requests_;
      if (refusals_ > 0) {
        --refusals_;
        res.status = 503;
        return;
      }
      batches_.push_back(json::parse(req.body));
      res.status = 200;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~TestServer() {
    server_.stop();
    thread_.join();
  }
  std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
  void refuse(int n) {
    std::lock_guard lock(mutex_);
    refusals_ = n;
  }
  std::vector<json> batches() {
    std::lock_guard lock(mutex_);
    return batches_;
  }
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Every event received, in the order received.
  std::vector<json> events() {
    std::vector<json> all;
    for (const json& b : batches())
      for (const json& e : b["events"]) all.push_back(e);
    return all;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  int port_ = 0;
  int refusals_ = 0;
  int requests_ = 0;
  std::vector<json> batches_;
};

bool eventually(const std::function<bool()>& done) {
  for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return done();
}

const UploadTiming kQuick{10ms, 40ms, 2000ms};

class QueuedAnalyticsTest : public ::testing::Test {
 protected:
  std::unique_ptr<QueuedAnalytics> open(const std::string& endpoint, bool collecting = true) {
    auto a = std::make_unique<QueuedAnalytics>(dir.path() / "analytics.db", endpoint, "9.9", kQuick);
    a->setAnalyticsCollectionEnabled(collecting);
    return a;
  }
  static void report(QueuedAnalytics& a, int n, int from = 0) {
    for (int i = from; i < from + n; ++i)
      a.logEvent(kEventSelectContent, {{std::string(kParameterItemName), "item " + std::to_string(i)}});
  }
  static std::vector<std::string> items(const std::vector<json>& events) {
    std::vector<std::string> names;
    for (const json& e : events) names.push_back(e["params"]["item_name"]);
    return names;
  }
  static std::vector<std::string> expected(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("item " + std::to_string(i));
    return names;
  }
  test::TempDir dir;
  TestServer server;
};

TEST_F(QueuedAnalyticsTest, SendsEveryEventOnceInBatchesOfAtMost25AndEmptiesTheQueue) {
  auto a = open(server.endpoint(), false);
  report(*a, 60);
  a->setAnalyticsCollectionEnabled(true);
  ASSERT_TRUE(eventually([&] { return a->queue().size() == 0; }));
  for (const json& b : server.batches()) EXPECT_LE(b["events"].size(), 25u);
  EXPECT_GE(server.batches().size(), 3u);
  const std::vector<json> events = server.events();
  EXPECT_EQ(items(events), expected(60));
  // The item, the moment and the version: nothing about the player or machine.
  const json& e = events.front();
  EXPECT_EQ(e["name"], "select_content");
  EXPECT_EQ(e["params"].size(), 1u);
  EXPECT_EQ(e["version"], "9.9");
  EXPECT_EQ(e["timestamp"].get<std::string>().size(), std::string("2026-12-23T16:00:00Z").size());
  std::set<std::string> fields;
  for (auto& [k, v] : e.items()) fields.insert(k);
  EXPECT_EQ(fields, (std::set<std::string>{"id", "name", "params", "timestamp", "version"}));
}

// The stamp's "Z" says UTC, whatever zone the machine keeps its clock in.
TEST_F(QueuedAnalyticsTest, AnEventIsStampedWithTheTimeInUtc) {
  struct ZoneReread {
    ~ZoneReread() { tzset(); }  // the zone the other tests run in, once TZ is put back
  } reread;
  const test::ScopedEnv zone("TZ", "XYZ-5");
  tzset();
  const auto seconds = [](std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
  };
  const auto before = seconds(std::chrono::system_clock::now());
  auto a = open("");
  report(*a, 1);
  const auto after = seconds(std::chrono::system_clock::now());
  const std::string stamp = json::parse(a->queue().oldest(1).at(0).body)["timestamp"];
  std::tm read{};
  const char* end = strptime(stamp.c_str(), "%Y-%m-%dT%H:%M:%SZ", &read);
  ASSERT_TRUE(end && *end == '\0') << stamp;
  EXPECT_GE(timegm(&read), before) << stamp;
  EXPECT_LE(timegm(&read), after) << stamp;
}

TEST_F(QueuedAnalyticsTest, ARefusedBatchStaysQueuedAndIsSentAgain) {
  server.refuse(3);
  auto a = open(server.endpoint());
  report(*a, 10);
  ASSERT_TRUE(eventually([&] { return a->queue().size() == 0; }));
  EXPECT_GE(server.requests(), 4);
  EXPECT_EQ(items(server.events()), expected(10));
}

TEST_F(QueuedAnalyticsTest, NothingIsLostOrSentTwiceAcrossARestart) {
  {
    // The server is not there: everything waits in the file.
    auto a = open("http://127.0.0.1:1/events");
    report(*a, 30);
    std::this_thread::sleep_for(50ms);
  }
  {
    auto a = open(server.endpoint());
    ASSERT_TRUE(eventually([&] { return server.events().size() == 30; }));
    report(*a, 5, 30);
    ASSERT_TRUE(eventually([&] { return a->queue().size() == 0; }));
  }
  auto a = open(server.endpoint());
  report(*a, 5, 35);
  ASSERT_TRUE(eventually([&] { return a->queue().size() == 0; }));
  EXPECT_EQ(items(server.events()), expected(40));
}

TEST_F(QueuedAnalyticsTest, WithoutAnEndpointNothingLeavesTheMachine) {
  auto a = open("");
  report(*a, 5);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(server.requests(), 0);
  EXPECT_EQ(a->queue().size(), 5u);
}

TEST(EventQueue, KeepsTheNewest10000AndCountsTheDropped) {
  test::TempDir dir;
  {
    EventQueue q(dir.path() / "analytics.db");
    for (int i = 0; i < 10'005; ++i) q.push(std::to_string(i));
    EXPECT_EQ(q.size(), 10'000u);
  }
  EventQueue q(dir.path() / "analytics.db");
  EXPECT_EQ(q.size(), 10'000u);
  EXPECT_EQ(q.dropped(), 5);
  EXPECT_EQ(q.oldest(1).at(0).body, "5");
}

TEST(EventQueue, AFileThatIsNoDatabaseIsLeftAloneAndTheQueueRunsInMemory) {
  test::TempDir dir;
  const auto file = dir.path() / "analytics.db";
  std::ofstream(file) << "not a database, and not ours to delete";
  EventQueue q(file);
  EXPECT_FALSE(q.savesToFile());
  EXPECT_NE(q.problem().find(file.string()), std::string::npos) << q.problem();
  q.push("kept for the session");
  EXPECT_EQ(q.size(), 1u);
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a database, and not ours to delete");
}

}  // namespace
}  // namespace hh
