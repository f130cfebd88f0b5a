#pragma once
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "players/hostile_server.hpp"

namespace hh::test {

// What PostHog's batch capture API documents of a request, checked as its
// server would: a POST to /batch/ with a JSON body {"api_key",
// "historical_migration" (optional, true or false), "batch": [{"event",
// "properties": {"distinct_id", ...}, "timestamp" (optional, ISO 8601)}]},
// sent as application/json. On top, what this game promises of its own
// batches: at most 25 events, each with the anonymous id of one install (a
// version 4 UUID) and as an anonymous event, stamped in UTC to the second.
// The fault found, or nothing when the request is one the server takes.
inline std::optional<std::string> postHogBatchFault(const HostileServer::Request& request, const std::string& key) {
  using nlohmann::json;
  static const std::regex kRequestLine{R"(^POST /batch/ HTTP/1\.[01]\r\n)"};
  static const std::regex kJson{R"(\r\ncontent-type: *application/json *(;[^\r]*)?(\r\n|$))", std::regex::icase};
  static const std::regex kUuid4{"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"};
  static const std::regex kStamp{R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})Z$)"};
  if (!std::regex_search(request.head + "\r\n", kRequestLine)) return "not a POST to /batch/";
  if (!std::regex_search(request.head, kJson)) return "no Content-Type: application/json";
  const json body = json::parse(request.body, nullptr, false);
  if (!body.is_object()) return "the body is no JSON object";
  for (const auto& [name, value] : body.items())
    if (name != "api_key" && name != "historical_migration" && name != "batch") return "a field no batch has: " + name;
  if (!body.contains("api_key") || !body["api_key"].is_string()) return "no api_key";
  if (body["api_key"] != key) return "an api_key of another project";
  if (body.contains("historical_migration") && !body["historical_migration"].is_boolean())
    return "historical_migration is not true or false";
  if (!body.contains("batch") || !body["batch"].is_array()) return "no batch";
  const json& batch = body["batch"];
  if (batch.empty() || batch.size() > 25) return "a batch of " + std::to_string(batch.size()) + " events";
  std::set<std::string> installs;
  for (const json& event : batch) {
    if (!event.is_object()) return "an event that is no object";
    for (const auto& [name, value] : event.items())
      if (name != "event" && name != "properties" && name != "timestamp") return "a field no event has: " + name;
    if (!event.contains("event") || !event["event"].is_string() || event["event"].get<std::string>().empty())
      return "an event without its name";
    if (!event.contains("properties") || !event["properties"].is_object()) return "an event without properties";
    const json& properties = event["properties"];
    const auto id = properties.find("distinct_id");
    if (id == properties.end() || !id->is_string()) return "an event without its distinct_id";
    if (!std::regex_match(id->get<std::string>(), kUuid4)) return "a distinct_id that is no UUID: " + id->dump();
    installs.insert(id->get<std::string>());
    if (properties.value("$process_person_profile", true) != false) return "an event that would make a person";
    for (const auto& [name, value] : properties.items())
      if (value.is_object() || value.is_array() || value.is_null()) return "a property that is no plain value: " + name;
    if (event.contains("timestamp")) {
      std::smatch m;
      const std::string stamp = event["timestamp"].is_string() ? event["timestamp"].get<std::string>() : "";
      if (!std::regex_match(stamp, m, kStamp)) return "a timestamp not in ISO 8601 UTC: " + event["timestamp"].dump();
      std::tm t{};
      t.tm_year = std::stoi(m[1]) - 1900, t.tm_mon = std::stoi(m[2]) - 1, t.tm_mday = std::stoi(m[3]);
      t.tm_hour = std::stoi(m[4]), t.tm_min = std::stoi(m[5]), t.tm_sec = std::stoi(m[6]);
      const std::tm asked = t;
      const std::time_t at = timegm(&t);
      if (at < 0 || t.tm_mday != asked.tm_mday || t.tm_hour != asked.tm_hour || t.tm_sec != asked.tm_sec)
        return "a timestamp of no real moment: " + stamp;
    }
  }
  if (installs.size() != 1) return "events of several installs in one batch";
  return std::nullopt;
}

// A server that takes what PostHog's batch API takes and refuses the rest
// with 400, as that server does, keeping each fault it found.
class PostHogServer {
 public:
  explicit PostHogServer(std::string key) : key_(std::move(key)) {
    server_.setJudge([this](const HostileServer::Request& r) { return postHogBatchFault(r, key_); });
  }
  std::string endpoint() const {
    std::string url = server_.endpoint();
    return url.substr(0, url.rfind('/')) + "/batch/";
  }
  std::vector<std::string> faults() { return server_.faults(); }
  std::vector<nlohmann::json> batches() {
    std::vector<nlohmann::json> parsed;
    for (const std::string& body : server_.taken()) parsed.push_back(nlohmann::json::parse(body));
    return parsed;
  }
  // Every event taken, in the order taken.
  std::vector<nlohmann::json> events() {
    std::vector<nlohmann::json> all;
    for (const nlohmann::json& b : batches())
      for (const nlohmann::json& e : b["batch"]) all.push_back(e);
    return all;
  }
  HostileServer& hostile() { return server_; }

 private:
  std::string key_;
  HostileServer server_{{HostileServer::Behaviour::Accept}};
};

}  // namespace hh::test
