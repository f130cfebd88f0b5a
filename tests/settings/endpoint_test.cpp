/*
 * Runs a table of addresses through endpointProblem and parseEndpoint, which must agree: an
 * address without a problem parses, and one with a problem does not.
 */
#include <gtest/gtest.h>

#include "settings/endpoint.hpp"

namespace hh {
namespace {

// What an upload address may be, and the reason given for each kind of
// text that is none.
TEST(Endpoint, TakesPlainAddressesAndSaysWhatIsWrongWithAnyOther) {
  struct Case {
    std::string url;
    const char* problem;  // empty: an endpoint
  };
  // Several rows sit just past a limit: port 65536, and a host label of 64 letters where DNS
  // allows 63. The explicit length 15 keeps the NUL byte and the b after it, which a plain literal
  // would lose. The last row is 2007 characters long, and its length must be the reason given
  // although its host label is too long as well.
  const Case cases[] = {
      {"http://127.0.0.1:8080/events", ""},
      {"https://analytics.example.com/v1/events?game=hop", ""},
      {"http://localhost", ""},
      {"http://[::1]:65535/x", ""},
      {"http://a-b.c:1/%20", ""},
      {"ftp://host/x", "does not start with http"},
      {"http://", "no host"},
      {"http://:80/x", "no host"},
      {"http://user@host/x", "host is not a name"},
      {"http://-host/x", "host is not a name"},
      {"http://a..b/x", "host is not a name"},
      {"http://[zz::1]/x", "host is not a name"},
      {"http://" + std::string(64, 'a') + ".com/", "host is not a name"},
      {"http://host:0/", "port is not a number from 1 to 65535"},
      {"http://host:65536/", "port is not a number from 1 to 65535"},
      {"http://host:99999999999999999999/", "port is not a number from 1 to 65535"},
      {"http://host:-1/", "port is not a number from 1 to 65535"},
      {"http://host:abc/", "port is not a number from 1 to 65535"},
      {"http://host:/", "port is not a number from 1 to 65535"},
      {"http://host/a b", "space or a control character"},
      {std::string("http://host/a\0b", 15), "space or a control character"},
      {"http://host/\t", "space or a control character"},
      {"http://host/caf\xc3\xa9", "not plain ASCII"},
      {"http://host/#top", "fragment"},
      {"http://" + std::string(2000, 'h'), "longer than 2000 characters"},
  };
  for (const Case& c : cases) {
    // Cuts the longest address down to 80 characters in failure output.
    SCOPED_TRACE(c.url.substr(0, 80));
    const auto problem = endpointProblem(c.url);
    if (*c.problem == '\0') {
      // The streamed value is evaluated only when the check fails, which is when problem holds a
      // text.
      EXPECT_EQ(problem, std::nullopt) << *problem;
      EXPECT_EQ(parseEndpoint(c.url)->url, c.url);
    } else {
      // ASSERT guards the dereference below, and a failure here ends the whole table.
      ASSERT_TRUE(problem.has_value());
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
      EXPECT_FALSE(parseEndpoint(c.url).has_value());
    }
  }
}

}  // namespace
}  // namespace hh
