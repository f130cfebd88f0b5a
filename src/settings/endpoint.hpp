#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace hh {

// An upload address that the uploader can be handed as it is:
// "http://127.0.0.1:8080/events".
struct Endpoint {
  std::string url;
};

// The longest address taken: far more than any real one needs, and short
// enough that no HTTP library chokes on it.
inline constexpr std::size_t kLongestEndpoint = 2000;

// Why a text is no upload address, or nothing when it is one: http:// or
// https://, a host of letters, digits, dots and dashes (or an IPv6 address in
// brackets), a port from 1 to 65535 if any, then a path of plain ASCII with no
// space or control character, at most kLongestEndpoint characters in all.
std::optional<std::string> endpointProblem(std::string_view url);

inline std::optional<Endpoint> parseEndpoint(std::string_view url) {
  if (endpointProblem(url)) return std::nullopt;
  return Endpoint{std::string(url)};
}

}  // namespace hh
