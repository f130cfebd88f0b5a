#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sqlite3.h>
#include <thread>

#include "players/hostile_server.hpp"
#include "platform/services/queued_analytics.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using Behaviour = HostileServer::Behaviour;

// The hostile server as a well-behaved one, unless told to refuse the next
// few batches.
class TestServer {
 public:
  std::string endpoint() const { return server_.endpoint(); }
  void refuse(int n) {
    std::vector<Behaviour> turns(static_cast<std::size_t>(n), Behaviour::Refuse);
    turns.push_back(Behaviour::Accept);
    server_.setTurns(turns);
  }
  std::vector<json> batches() {
    std::vector<json> parsed;
    for (const std::string& body : server_.taken()) parsed.push_back(json::parse(body));
    return parsed;
  }
  int requests() {
    int read = 0;
    for (const auto& e : server_.exchanges()) read += e.read ? 1 : 0;
    return read;
  }
  // Every event received, in the order received.
  std::vector<json> events() {
    std::vector<json> all;
    for (const json& b : batches())
      for (const json& e : b["events"]) all.push_back(e);
    return all;
  }
  HostileServer& hostile() { return server_; }

 private:
  HostileServer server_{{Behaviour::Accept}};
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
    auto a =
        std::make_unique<QueuedAnalytics>(dir.path() / "analytics.db", AnalyticsUpload{endpoint}, "9.9", log, kQuick);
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
  Log log;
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
  const std::string stamp = json::parse(a->queue().oldest(1).events.at(0).body)["timestamp"];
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

// Quitting cuts off the exchange in flight: the client hangs up on a
// server that would hold it for far longer, with a deadline longer still.
TEST(HostileUpload, QuitCutsOffTheExchangeInFlight) {
  for (const Behaviour b : {Behaviour::Hang, Behaviour::Drip, Behaviour::DripHead}) {
    SCOPED_TRACE(static_cast<int>(b));
    test::TempDir dir;
    Log log;
    HostileServer server({b}, {.drip = 20ms, .hold = 30s});
    {
      QueuedAnalytics a(dir.path() / "analytics.db", AnalyticsUpload{server.endpoint()}, "9.9", log, {10ms, 40ms, 60s});
      a.setAnalyticsCollectionEnabled(true);
      a.logEvent(kEventSelectContent, {{std::string(kParameterItemName), "Start"}});
      ASSERT_TRUE(eventually([&] { return !server.exchanges().empty() && server.exchanges()[0].read; }));
    }
    ASSERT_TRUE(eventually([&] { return server.exchanges()[0].over; }));
    EXPECT_TRUE(server.exchanges()[0].clientLeft) << "the server gave up first: quitting waited on the network";
  }
}

// Each exchange ends by its deadline, however slowly the server answers; the
// batch then goes again, to a server that has come right.
TEST(HostileUpload, AnExchangeEndsByItsDeadlineWhateverTheServerDoes) {
  for (const Behaviour b : {Behaviour::Hang, Behaviour::DripHead, Behaviour::LongLine}) {
    SCOPED_TRACE(static_cast<int>(b));
    test::TempDir dir;
    Log log;
    HostileServer server({b, Behaviour::Accept}, {.drip = 20ms, .hold = 30s});
    QueuedAnalytics a(dir.path() / "analytics.db", AnalyticsUpload{server.endpoint()}, "9.9", log, {10ms, 40ms, 300ms});
    a.setAnalyticsCollectionEnabled(true);
    a.logEvent(kEventSelectContent, {{std::string(kParameterItemName), "Start"}});
    ASSERT_TRUE(eventually([&] { return a.queue().size() == 0; }));
    EXPECT_TRUE(server.exchanges().at(0).clientLeft) << "the client gave up on its own";
    EXPECT_EQ(server.taken().size(), 1u);
  }
}

// The status is all the uploader reads of an answer: a body, however large
// or slow, and whatever its encoding, is left unread.
TEST(HostileUpload, OnlyTheStatusOfAnAnswerIsRead) {
  for (const Behaviour b : {Behaviour::Bomb, Behaviour::Drip}) {
    SCOPED_TRACE(static_cast<int>(b));
    test::TempDir dir;
    Log log;
    HostileServer server({b}, {.drip = 20ms, .hold = 30s});
    QueuedAnalytics a(dir.path() / "analytics.db", AnalyticsUpload{server.endpoint()}, "9.9", log, {10ms, 40ms, 60s});
    a.setAnalyticsCollectionEnabled(true);
    a.logEvent(kEventSelectContent, {{std::string(kParameterItemName), "Start"}});
    ASSERT_TRUE(eventually([&] { return a.queue().size() == 0; })) << "a 200 takes the batch off the queue";
    ASSERT_TRUE(eventually([&] { return server.exchanges().at(0).over; }));
    const HostileServer::Exchange e = server.exchanges().at(0);
    EXPECT_TRUE(e.clientLeft);
    EXPECT_LT(e.bytesSent, HostileServer::kBombBytes / 10) << "the client read the body";
    EXPECT_EQ(server.exchanges().size(), 1u) << "sent once";
  }
}

// A server that hangs up, garbles, cuts its answer short or refuses, in
// turn: every event arrives, once.
TEST_F(QueuedAnalyticsTest, AFlakyServerGetsEveryEventOnce) {
  server.hostile().setTurns({Behaviour::Flaky});
  auto a = open(server.endpoint());
  report(*a, 60);
  ASSERT_TRUE(eventually([&] { return a->queue().size() == 0; }));
  EXPECT_EQ(items(server.events()), expected(60));
  EXPECT_GE(server.hostile().exchanges().size(), 10u) << "every kind of flakiness met";
}

// An address the settings would refuse is never dialled, whoever passes it.
TEST_F(QueuedAnalyticsTest, AnAddressThatIsNoEndpointIsNeverDialled) {
  for (const std::string& bad : {"http://" + std::string(15'000, 'h') + "/events", std::string("http://127.0.0.1:99999/"),
                                 std::string("http://127.0.0.1:1/a path")}) {
    test::TempDir folder;
    QueuedAnalytics a(folder.path() / "analytics.db", AnalyticsUpload{bad}, "9.9", log, kQuick);
    a.setAnalyticsCollectionEnabled(true);
    report(a, 3);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(a.queue().size(), 3u);
  }
}

// The drops a batch tells are those since the last batch the server took,
// each once: what a server adds up is exactly what was lost.
TEST_F(QueuedAnalyticsTest, EachDropIsToldOnceAndExactly) {
  struct Case {
    const char* what;
    bool collectingWhileReporting;
  };
  for (const Case c : {Case{"dropped before any upload", false}, Case{"dropped while batches are on their way", true}}) {
    SCOPED_TRACE(c.what);
    test::TempDir folder;
    TestServer fresh;
    QueuedAnalytics a(folder.path() / "analytics.db", AnalyticsUpload{fresh.endpoint()}, "9.9", log, kQuick, 50);
    a.setAnalyticsCollectionEnabled(c.collectingWhileReporting);
    report(a, 1000);
    a.setAnalyticsCollectionEnabled(true);
    ASSERT_TRUE(eventually([&] { return a.queue().size() == 0; }));
    std::int64_t told = 0;
    for (const json& b : fresh.batches()) told += b["dropped"].get<std::int64_t>();
    std::set<std::int64_t> ids;
    for (const json& e : fresh.events()) EXPECT_TRUE(ids.insert(e["id"].get<std::int64_t>()).second) << e;
    EXPECT_EQ(told + static_cast<std::int64_t>(ids.size()), 1000);
    EXPECT_EQ(a.queue().dropped(), 0);
  }
}

// Another program's rows go out with their own ids and only the fields an
// event has: a body cannot forge an id, nor smuggle anything else out.
TEST_F(QueuedAnalyticsTest, AStoredBodyCannotChangeWhatGoesOut) {
  {
    EventQueue made(dir.path() / "analytics.db", log);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "analytics.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "INSERT INTO events (id, body) VALUES (1, '{\"id\": 999, \"name\": \"x\", \"secret\": 1}'),"
                         " (2, 'not json'), (3, '{\"params\": {\"a\": \"b\", \"c\": [1]}}'), (4, x'00ff')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  auto a = open(server.endpoint());
  ASSERT_TRUE(eventually([&] { return a->queue().size() == 0; }));
  const std::vector<json> events = server.events();
  EXPECT_EQ(events, (std::vector<json>{{{"id", 1}, {"name", "x"}},
                                       {{"id", 2}},
                                       {{"id", 3}, {"params", {{"a", "b"}}}},
                                       {{"id", 4}}}));
}

// Another program taking the queue's table away mid-run costs the events
// from then on, with one line; the game and the uploader go on.
TEST_F(QueuedAnalyticsTest, ATableTakenAwayMidRunNeitherStopsNorEndsTheGame) {
  auto a = open(server.endpoint());
  report(*a, 5);
  ASSERT_TRUE(eventually([&] { return a->queue().size() == 0; }));
  log.take();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "analytics.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE events", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  report(*a, 5, 5);
  ASSERT_TRUE(eventually([&] { return !log.take().empty(); }));
  report(*a, 5, 10);
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(log.take().empty()) << "said once";
  EXPECT_EQ(items(server.events()), expected(5));
}

}  // namespace
}  // namespace hh
