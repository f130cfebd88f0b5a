#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace hh {

// An upload address split the way the HTTP client takes it:
// "http://127.0.0.1:8080/events" is {"http://127.0.0.1:8080", "/events"}.
struct Endpoint {
  std::string origin;
  std::string path;
};

// Only http and https addresses with a host are endpoints.
inline std::optional<Endpoint> parseEndpoint(std::string_view url) {
  std::size_t schemeEnd = std::string_view::npos;
  for (std::string_view scheme : {"http://", "https://"})
    if (url.starts_with(scheme)) schemeEnd = scheme.size();
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  const std::size_t slash = url.find('/', schemeEnd);
  const std::string_view host = url.substr(schemeEnd, slash - schemeEnd);
  if (host.empty() || host.find_first_of(" \t?#@") != std::string_view::npos) return std::nullopt;
  return Endpoint{std::string(url.substr(0, slash)), slash == std::string_view::npos ? "/" : std::string(url.substr(slash))};
}

}  // namespace hh
