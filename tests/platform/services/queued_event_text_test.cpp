#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/queued_analytics.hpp"
#include "support/counted_allocations.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

// The event as the JSON library writes it.
std::string libraryText(std::string_view name, const std::vector<EventParameter>& parameters,
                        std::string_view timestamp, std::string_view version) {
  nlohmann::ordered_json event;
  event["name"] = name;
  auto params = nlohmann::ordered_json::object();
  for (const EventParameter& p : parameters) params[p.name] = p.value;
  event["params"] = params;
  event["timestamp"] = timestamp;
  event["version"] = version;
  return event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Whatever the texts hold, the queued text is the one the JSON library
// writes, so that the queue's file reads the same however it was made.
TEST(QueuedEventText, IsWhatTheJsonLibraryWrites) {
  struct Case {
    const char* what;
    std::string name;
    std::vector<EventParameter> parameters;
    std::string version;
  };
  const Case cases[] = {
      {"a moment of play", "select_content", {{"item_name", "New Game"}}, "0.1"},
      {"no parameters", "select_content", {}, "0.1"},
      {"two parameters", "select_content", {{"item_name", "Start"}, {"where", "menu"}}, "0.1"},
      {"quotes and backslashes", "say \"hi\"", {{"path\\to", "a \\\"b\\\""}}, "1.0 \"beta\""},
      {"a line break and a tab", "select_content", {{"item_name", "two\nlines\tand\x01"}}, "0.1"},
      {"a delete character", "select_content", {{"item_name", "rub\x7f"}}, "0.1"},
      {"UTF-8", "select_content", {{"item_name", "caf\xc3\xa9 \xe2\x82\xac"}}, "0.1"},
      {"bytes that are no UTF-8", "select_content", {{"item_name", "bad \xff\xfe end \xc3"}}, "0.1"},
      {"an empty item", "select_content", {{"item_name", ""}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    QueuedAnalytics analytics(std::nullopt, {}, c.version, log);
    EXPECT_EQ(analytics.eventBody(c.name, c.parameters, "2026-12-23T16:00:00Z"),
              libraryText(c.name, c.parameters, "2026-12-23T16:00:00Z", c.version));
  }
}

// Once a few events have been queued and written to the queue's file, the
// next ones allocate nothing: not their text, not the queue's lists, not
// SQLite's blocks. The game reports one at every crash, game over and tap.
TEST(QueuedEventText, QueueingAnEventAllocatesNothingOnceAFewHaveBeenWritten) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under AddressSanitizer SQLite keeps the heap";
#endif
  const test::TempDir dir;
  Log log;
  QueuedAnalytics analytics(dir.path() / "analytics.db", {}, "0.1", log);
  ASSERT_EQ(analytics.checkAndFixDependencies(), DependencyStatus::Available);
  const std::vector<EventParameter> parameters{{"item_name", "Ended"}};
  for (int i = 0; i < 20; ++i) analytics.logEvent("select_content", parameters);
  int made = 0;
  {
    const test::CountedAllocations counted;
    for (int i = 0; i < 20; ++i) analytics.logEvent("select_content", parameters);
    made = counted.made();
  }
  EXPECT_EQ(made, 0);
  EXPECT_EQ(analytics.queue().written(), 40u);
}

}  // namespace
}  // namespace hh
