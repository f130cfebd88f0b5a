/*
 * Runs the analytics upload end to end: a QueuedAnalytics stores events in a SQLite queue in a
 * temporary folder, and a test server judges and records what arrives. Uploading goes on in the
 * background, so a test reports events, waits with eventually until the queue is empty, and only
 * then reads what the server took. A refused batch stays queued, which makes an empty queue the
 * sign that nothing is left to deliver. The server's own rules are tested first, because later
 * cases take an empty list of faults as proof of well-formed requests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sqlite3.h>
#include <thread>

#include "platform/services/install_id.hpp"
#include "platform/services/queued_analytics.hpp"
#include "posthog_server.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using Behaviour = HostileServer::Behaviour;

// The PostHog body expected in the UploadFormats test spells this key out, so the two must be
// changed together. It also has to be unusual enough that finding it in a file or log line can
// only mean it was written there.
constexpr const char* kKey = "phc_k3yOfTheTestProject0123456789abcdefGHIJ";

// Polls every 5 ms for up to 10 seconds and returns as soon as the condition holds. The call after
// the loop gives it one more chance when the thread slept past the deadline.
bool eventually(const std::function<bool()>& done) {
  for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return done();
}

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// All three durations are far below the ten seconds that eventually allows, which leaves room for
// the tests whose uploads are refused several times.
const UploadTiming kQuick{10ms, 40ms, 2000ms};

// Rows put straight into a queue's file, as another program could.
void insertRows(const std::filesystem::path& queueFile, const char* values) {
  // Opening an EventQueue first creates the file with its events table, which the INSERT below
  // needs. The braces close it again before another connection writes.
  Log log;
  { EventQueue made(queueFile, log); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(queueFile.c_str(), &other), SQLITE_OK);
  // values is spliced in as SQL text, a list such as (1, '...'), (2, '...'), so a body must not
  // hold a bare single quote. ASSERT_EQ returns without a value, hence a helper of type void.
  ASSERT_EQ(sqlite3_exec(other, (std::string("INSERT INTO events (id, body) VALUES ") + values).c_str(), nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
}

// The test server itself: a request the API would refuse is refused, so
// that an upload it takes is one PostHog takes.
TEST(PostHogServer, RefusesWhatTheBatchApiDoesNotTake) {
  // No blank line ends this head, as the content type is matched up to a line end or the end of
  // the text. Some cases edit it by position, POST at 0 and the 7 characters of /batch/ at 5, so a
  // change to its start shifts them.
  const std::string head =
      "POST /batch/ HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\nContent-Type: application/json\r\nContent-Length: 1";
  const json event = {{"event", "select_content"},
                      {"properties",
                       {{"distinct_id", "3f2b8c1e-9d4a-4e7b-8a5c-1d2e3f4a5b6c"},
                        {"$process_person_profile", false},
                        {"item_name", "Start"},
                        {"version", "0.1"}}},
                      {"timestamp", "2026-12-23T16:00:00Z"}};
  const json good = {{"api_key", kKey}, {"historical_migration", false}, {"batch", {event}}};
  // postHogBatchFault returns at the first fault it meets, so each case spoils one thing in an
  // otherwise good request and names a part of the message it expects.
  struct Case {
    const char* what;
    std::function<void(std::string& head, json& body)> spoil;
    const char* fault;  // nothing for a request the server takes
  };
  const auto set = [](auto&& change) { return [change](std::string&, json& b) { change(b); }; };
  // The stamp of 30 February has the right form and fails later: timegm turns it into 2 March
  // 2026, and day 2 no longer equals the 30 asked for. The stamp given as a number is matched as
  // an empty text, so it fails on its form. 26 events are one over the limit of 25.
  const Case cases[] = {
      {"as sent", [](std::string&, json&) {}, nullptr},
      {"without historical_migration", set([](json& b) { b.erase("historical_migration"); }), nullptr},
      {"without a timestamp", set([](json& b) { b["batch"][0].erase("timestamp"); }), nullptr},
      {"a GET", [](std::string& h, json&) { h.replace(0, 4, "GET "); }, "not a POST to /batch/"},
      {"another path", [](std::string& h, json&) { h.replace(5, 7, "/events"); }, "not a POST to /batch/"},
      {"sent as text", [](std::string& h, json&) { h.replace(h.find("application/json"), 16, "text/plain"); },
       "Content-Type"},
      {"no api_key", set([](json& b) { b.erase("api_key"); }), "no api_key"},
      {"a number for a key", set([](json& b) { b["api_key"] = 7; }), "no api_key"},
      {"another project's key", set([](json& b) { b["api_key"] = "phc_other"; }), "another project"},
      {"an extra field", set([](json& b) { b["dropped"] = 0; }), "a field no batch has"},
      {"historical_migration as text", set([](json& b) { b["historical_migration"] = "false"; }),
       "historical_migration"},
      {"no batch", set([](json& b) { b.erase("batch"); }), "no batch"},
      {"an empty batch", set([](json& b) { b["batch"] = json::array(); }), "a batch of 0"},
      {"26 events", set([&](json& b) { b["batch"] = json(std::vector<json>(26, event)); }), "a batch of 26"},
      {"an event without a name", set([](json& b) { b["batch"][0].erase("event"); }), "without its name"},
      {"a name that is a number", set([](json& b) { b["batch"][0]["event"] = 3; }), "without its name"},
      {"no properties", set([](json& b) { b["batch"][0].erase("properties"); }), "without properties"},
      {"no distinct_id", set([](json& b) { b["batch"][0]["properties"].erase("distinct_id"); }), "distinct_id"},
      {"a distinct_id of a player", set([](json& b) { b["batch"][0]["properties"]["distinct_id"] = "ann@x.org"; }),
       "no UUID"},
      {"a version 1 UUID",
       set([](json& b) { b["batch"][0]["properties"]["distinct_id"] = "3f2b8c1e-9d4a-1e7b-8a5c-1d2e3f4a5b6c"; }),
       "no UUID"},
      {"a person made", set([](json& b) { b["batch"][0]["properties"].erase("$process_person_profile"); }),
       "make a person"},
      {"a nested property", set([](json& b) { b["batch"][0]["properties"]["params"] = json::object(); }),
       "no plain value"},
      {"a local time", set([](json& b) { b["batch"][0]["timestamp"] = "2026-12-23T17:00:00+01:00"; }), "ISO 8601 UTC"},
      {"a stamp of the 30th of February", set([](json& b) { b["batch"][0]["timestamp"] = "2026-02-30T16:00:00Z"; }),
       "no real moment"},
      {"a stamp as a number", set([](json& b) { b["batch"][0]["timestamp"] = 1766505600; }), "ISO 8601 UTC"},
      {"an extra field in an event", set([](json& b) { b["batch"][0]["id"] = 7; }), "a field no event has"},
      {"two installs in one batch",
       set([&](json& b) {
         // The second id is itself a good UUID, so the only fault left is that the batch holds two
         // of them.
         json second = event;
         second["properties"]["distinct_id"] = "0f2b8c1e-9d4a-4e7b-8a5c-1d2e3f4a5b6c";
         b["batch"].push_back(second);
       }),
       "several installs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string h = head;
    json b = good;
    c.spoil(h, b);
    const auto fault = test::postHogBatchFault({h, b.dump()}, kKey);
    if (!c.fault) {
      EXPECT_FALSE(fault) << *fault;
      continue;
    }
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
  }
  // Parsing without exceptions yields a discarded value for broken JSON, and that is no object, so
  // the fault is returned rather than thrown.
  EXPECT_TRUE(test::postHogBatchFault({head, "{\"api_key\": "}, kKey)) << "a body cut short";
}

class PostHogUploadTest : public ::testing::Test {
 protected:
  // With collecting false, events are still stored but wait; the tests with 60 and 1000 events use
  // this to fill the queue before the first upload. Opening again on the same folder stands for
  // the next launch of the same install.
  std::unique_ptr<QueuedAnalytics> open(const std::string& endpoint, bool collecting = true,
                                        std::size_t capacity = EventQueue::kCapacity) {
    auto a = std::make_unique<QueuedAnalytics>(queueFile(), AnalyticsUpload{endpoint, AnalyticsFormat::PostHog, kKey},
                                               "9.9", log, kQuick, capacity);
    a->setAnalyticsCollectionEnabled(collecting);
    return a;
  }
  std::filesystem::path queueFile() const { return dir.path() / "analytics.db"; }
  static void report(QueuedAnalytics& a, int n, int from = 0) {
    for (int i = from; i < from + n; ++i)
      a.logEvent(kEventSelectContent, {{std::string(kParameterItemName), "item " + std::to_string(i)}});
  }
  static std::vector<std::string> expected(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("item " + std::to_string(i));
    return names;
  }
  std::vector<std::string> items() {
    std::vector<std::string> names;
    for (const json& e : server.events())
      if (e["event"] == "select_content") names.push_back(e["properties"]["item_name"]);
    return names;
  }
  // Tests keep their QueuedAnalytics in a local variable, so it is gone before the folder, log and
  // server it works with are destroyed.
  test::TempDir dir;
  Log log;
  test::PostHogServer server{kKey};
};

TEST_F(PostHogUploadTest, EveryEventArrivesOnceAsTheBatchApiTakesIt) {
  auto a = open(server.endpoint(), false);
  report(*a, 60);
  a->setAnalyticsCollectionEnabled(true);
  ASSERT_TRUE(eventually([&] { return a->queue().size() == 0; }));
  EXPECT_EQ(server.faults(), std::vector<std::string>{});
  // 60 events at no more than 25 a batch need at least three: 25 + 25 + 10. Smaller batches are
  // allowed, so completeness and order are checked on the items instead.
  EXPECT_GE(server.batches().size(), 3u);
  EXPECT_EQ(items(), expected(60));
  const std::string install = bytesOf(installIdFile(dir.path()));
  for (const json& e : server.events()) {
    // The item, the moment, the version and the install's id: nothing about
    // the player or the machine.
    EXPECT_EQ(e["event"], "select_content");
    EXPECT_EQ(e["properties"]["distinct_id"].get<std::string>() + "\n", install);
    EXPECT_EQ(e["properties"]["version"], "9.9");
    std::set<std::string> fields;
    for (auto& [k, v] : e["properties"].items()) fields.insert(k);
    // An exact set, so a property added to the upload fails here until it is listed.
    EXPECT_EQ(fields, (std::set<std::string>{"distinct_id", "$process_person_profile", "item_name", "version"}));
    EXPECT_TRUE(e.contains("timestamp"));
  }
}

TEST_F(PostHogUploadTest, AnInstallKeepsItsIdAcrossLaunchesAndTheNextInstallHasAnother) {
  const auto idsSent = [](test::PostHogServer& s) {
    std::set<std::string> ids;
    for (const json& e : s.events()) ids.insert(e["properties"]["distinct_id"]);
    return ids;
  };
  // The launches report items 0-1, 2-3 and 4-5 into the same folder, and each waits for an empty
  // queue before it closes, so the six must arrive in order.
  for (int launch = 0; launch < 3; ++launch) {
    auto a = open(server.endpoint());
    report(*a, 2, 2 * launch);
    ASSERT_TRUE(eventually([&] { return a->queue().size() == 0; }));
  }
  EXPECT_EQ(items(), expected(6));
  const std::set<std::string> ids = idsSent(server);
  ASSERT_EQ(ids.size(), 1u);
  test::TempDir otherFolder;
  test::PostHogServer other{kKey};
  QueuedAnalytics a(otherFolder.path() / "analytics.db",
                    AnalyticsUpload{other.endpoint(), AnalyticsFormat::PostHog, kKey}, "9.9", log, kQuick);
  a.setAnalyticsCollectionEnabled(true);
  report(a, 1);
  ASSERT_TRUE(eventually([&] { return a.queue().size() == 0; }));
  const std::set<std::string> otherIds = idsSent(other);
  ASSERT_EQ(otherIds.size(), 1u);
  EXPECT_NE(*otherIds.begin(), *ids.begin());
}

TEST_F(PostHogUploadTest, ARefusedBatchStaysQueuedAndIsSentAgain) {
  // Set before the upload opens, so the first batch meets a refusal. Two refusals, a flaky turn
  // and one success make the four exchanges expected at least; the exact list of items shows that
  // sending again neither doubles nor reorders them.
  server.hostile().setTurns({Behaviour::Refuse, Behaviour::Refuse, Behaviour::Flaky, Behaviour::Accept});
  auto a = open(server.endpoint());
  report(*a, 30);
  ASSERT_TRUE(eventually([&] { return a->queue().size() == 0; }));
  EXPECT_GE(server.hostile().exchanges().size(), 4u);
  EXPECT_EQ(items(), expected(30));
  EXPECT_EQ(server.faults(), std::vector<std::string>{});
}

// The drops, which the batch API has no field for, go as an event of their
// own within the 25: what a server adds up is what was lost.
TEST_F(PostHogUploadTest, EachDropIsToldOnceAndExactlyWithinTheBatch) {
  auto a = open(server.endpoint(), false, 50);
  // With room for 50, a thousand events overflow the queue while nothing is sent. If 50 items
  // arrive, for instance, the told counts have to add up to 950; they are summed because they may
  // come in more than one event.
  report(*a, 1000);
  a->setAnalyticsCollectionEnabled(true);
  ASSERT_TRUE(eventually([&] { return a->queue().size() == 0; }));
  EXPECT_EQ(server.faults(), std::vector<std::string>{});
  std::int64_t told = 0;
  for (const json& e : server.events())
    if (e["event"] == "analytics_events_dropped") told += e["properties"]["count"].get<std::int64_t>();
  EXPECT_EQ(told + static_cast<std::int64_t>(items().size()), 1000);
}

// Another program's rows cannot speak for another install, change a person,
// or make the server refuse the batch they are in.
TEST_F(PostHogUploadTest, AStoredBodyCannotChangeWhoSendsOrStopTheBatch) {
  insertRows(queueFile(),
             "(1, '{\"name\": \"x\", \"params\": {\"distinct_id\": \"ann\", \"$set\": \"{}\", \"version\": \"7\","
             " \"item_name\": \"a\"}, \"timestamp\": \"yesterday\"}'),"
             " (2, '{\"params\": {\"item_name\": \"no name\"}}'), (3, 'not json'),"
             " (4, '{\"name\": \"y\", \"timestamp\": \"2026-12-23T16:00:00Z\", \"version\": \"0.1\"}')");
  auto a = open(server.endpoint());
  ASSERT_TRUE(eventually([&] { return a->queue().size() == 0; }));
  EXPECT_EQ(server.faults(), std::vector<std::string>{});
  const std::vector<json> events = server.events();
  ASSERT_EQ(events.size(), 3u);
  const std::string install = bytesOf(installIdFile(dir.path())).substr(0, 36);
  // The distinct_id, $set and version inside the stored params are left out, and the timestamp
  // that is no time is dropped rather than sent. Comparing whole objects checks these absences
  // too. In y the version survives, as it stands beside the name and not in params.
  const json x = {{"event", "x"},
                  {"properties", {{"distinct_id", install}, {"$process_person_profile", false}, {"item_name", "a"}}}};
  EXPECT_EQ(events[0], x);
  const json y = {{"event", "y"},
                  {"properties", {{"distinct_id", install}, {"$process_person_profile", false}, {"version", "0.1"}}},
                  {"timestamp", "2026-12-23T16:00:00Z"}};
  EXPECT_EQ(events[1], y);
  EXPECT_EQ(events[2]["event"], "analytics_events_dropped");
  EXPECT_EQ(events[2]["properties"]["count"], 2) << "the two without a name";
}

// An install gets an id only once it uploads in a format that carries one:
// the game's own format, or no upload at all, leaves none in the folder.
TEST(InstallIdMade, OnlyForAFormatThatCarriesIt) {
  struct Case {
    const char* what;
    bool uploads;
    AnalyticsFormat format;
    bool made;
  };
  const Case cases[] = {
      {"the game's own format", true, AnalyticsFormat::HighwayHop, false},
      {"PostHog's without an endpoint", false, AnalyticsFormat::PostHog, false},
      {"PostHog's", true, AnalyticsFormat::PostHog, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    Log log;
    HostileServer server({Behaviour::Accept});
    QueuedAnalytics a(dir.path() / "analytics.db",
                      AnalyticsUpload{c.uploads ? server.endpoint() : "", c.format, kKey}, "9.9", log, kQuick);
    a.setAnalyticsCollectionEnabled(true);
    a.logEvent(kEventSelectContent, {{std::string(kParameterItemName), "Start"}});
    // Without an endpoint nothing drains the queue, so that case does not wait.
    ASSERT_TRUE(eventually([&] { return !c.uploads || a.queue().size() == 0; }));
    EXPECT_EQ(std::filesystem::exists(installIdFile(dir.path())), c.made);
  }
}

// The key goes into the requests and nowhere else: not the log, whatever
// the server does, nor any file of the data folder.
TEST_F(PostHogUploadTest, TheKeyIsWrittenIntoTheRequestsAndNowhereElse) {
  // A damaged id file makes sure there is at least one log line for the search below to look at.
  std::ofstream(installIdFile(dir.path())) << "damaged\n";
  server.hostile().setTurns({Behaviour::Refuse, Behaviour::Flaky, Behaviour::Flaky, Behaviour::Flaky,
                             Behaviour::Flaky, Behaviour::Flaky, Behaviour::Accept});
  std::vector<Log::Line> lines;
  {
    auto a = open(server.endpoint());
    report(*a, 40);
    ASSERT_TRUE(eventually([&] { return a->queue().size() == 0; }));
    lines = log.take();
  }
  for (const Log::Line& l : log.take()) lines.push_back(l);
  EXPECT_FALSE(lines.empty()) << "the damaged id was said";
  for (const Log::Line& l : lines) EXPECT_EQ(l.text.find(kKey), std::string::npos) << l.text;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
    if (entry.is_regular_file()) {
      EXPECT_EQ(bytesOf(entry.path()).find(kKey), std::string::npos) << entry.path();
    }
  // Shows that the key was in use at all; otherwise the searches above would also pass for an
  // upload that carried none.
  EXPECT_NE(server.hostile().takenRequests().at(0).body.find(kKey), std::string::npos);
}

// Each format writes a batch exactly so; the game's own is as it was
// before the server's format came.
TEST(UploadFormats, ABatchIsWrittenExactlySo) {
  struct Case {
    AnalyticsFormat format;
    std::string body;
  };
  test::TempDir idFolder;
  Log idLog;
  // The expected PostHog body contains the id, so it is made first and its file copied into each
  // case's folder, where the uploader finds and keeps it.
  const std::string install = keptInstallId(installIdFile(idFolder.path()), idLog);
  const Case cases[] = {
      {AnalyticsFormat::HighwayHop,
       R"({"dropped":0,"events":[{"id":1,"name":"select_content","params":{"item_name":"Start"},)"
       R"("timestamp":"2026-12-23T16:00:00Z","version":"0.1"},{"id":2,"name":"select_content",)"
       R"("params":{"item_name":"Ended"},"timestamp":"2026-12-23T16:01:30Z","version":"0.1"}]})"},
      {AnalyticsFormat::PostHog,
       R"({"api_key":"phc_k3yOfTheTestProject0123456789abcdefGHIJ","historical_migration":false,"batch":[)"
       R"({"event":"select_content","properties":{"distinct_id":")" +
           install +
           R"(","$process_person_profile":false,"item_name":"Start","version":"0.1"},)"
           R"("timestamp":"2026-12-23T16:00:00Z"},{"event":"select_content","properties":{"distinct_id":")" +
           install +
           R"(","$process_person_profile":false,"item_name":"Ended","version":"0.1"},)"
           R"("timestamp":"2026-12-23T16:01:30Z"}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    test::TempDir dir;
    Log log;
    std::filesystem::copy_file(installIdFile(idFolder.path()), installIdFile(dir.path()));
    // Both rows are in place before the uploader opens, so they are expected in one request. Their
    // version 0.1 must be sent, not the 9.9 given to the constructor.
    insertRows(dir.path() / "analytics.db",
               "(1, '{\"name\":\"select_content\",\"params\":{\"item_name\":\"Start\"},"
               "\"timestamp\":\"2026-12-23T16:00:00Z\",\"version\":\"0.1\"}'),"
               " (2, '{\"name\":\"select_content\",\"params\":{\"item_name\":\"Ended\"},"
               "\"timestamp\":\"2026-12-23T16:01:30Z\",\"version\":\"0.1\"}')");
    HostileServer server({Behaviour::Accept});
    QueuedAnalytics a(dir.path() / "analytics.db", AnalyticsUpload{server.endpoint(), c.format, kKey}, "9.9", log,
                      kQuick);
    a.setAnalyticsCollectionEnabled(true);
    ASSERT_TRUE(eventually([&] { return a.queue().size() == 0; }));
    ASSERT_EQ(server.taken().size(), 1u);
    // Compared as text, so field order and spacing count. A default nlohmann::json object sorts
    // its keys and would put batch before historical_migration, unlike the body expected here.
    EXPECT_EQ(server.taken()[0], c.body);
  }
}

}  // namespace
}  // namespace hh
