/*
 * Checks the text of an http or https address without contacting it, and returns the first problem
 * as a phrase about "it", or none when the text passes. Length and characters are checked first,
 * then the scheme; the rest is split at the first slash into authority and path, and the authority
 * into host and port.
 */
#include "settings/endpoint.hpp"

#include <algorithm>
#include <charconv>

namespace hh {

namespace {

constexpr std::size_t kLongestHost = 253;
constexpr std::size_t kLongestLabel = 63;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetterOrDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A name of dot-separated labels of letters, digits and inner dashes, or a
// dotted IPv4 address, which has that form too.
bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > kLongestHost) return false;
  // With no dot left, min turns npos into the end, so the last label is taken like the others. The
  // loop also runs with start equal to the size: "a." then yields an empty label and is refused.
  for (std::size_t start = 0; start <= host.size();) {
    const std::size_t dot = std::min(host.find('.', start), host.size());
    const std::string_view label = host.substr(start, dot - start);
    if (label.empty() || label.size() > kLongestLabel || label.front() == '-' || label.back() == '-') return false;
    if (!std::all_of(label.begin(), label.end(), [](char c) { return isLetterOrDigit(c) || c == '-'; })) return false;
    start = dot + 1;
  }
  return true;
}

// "[::1]", "[2001:db8::7]", "[::ffff:1.2.3.4]": the brackets' content is
// left to the resolver, once it is made only of what such addresses hold.
bool isBracketedAddress(std::string_view host) {
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  const std::string_view inside = host.substr(1, host.size() - 2);
  return inside.size() <= 45 && inside.find(':') != std::string_view::npos &&
         std::all_of(inside.begin(), inside.end(), [](char c) { return isHex(c) || c == ':' || c == '.'; });
}

}  // namespace

std::optional<std::string> endpointProblem(std::string_view url) {
  if (url.size() > kLongestEndpoint)
    return "it is longer than " + std::to_string(kLongestEndpoint) + " characters";
  for (const char c : url) {
    // Plain char may be signed, and a byte from 0x80 up would then be negative and pass for a
    // control character.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return "it has a space or a control character in it";
    if (byte >= 0x80) return "it has a character that is not plain ASCII (write it %-encoded)";
  }
  std::size_t schemeEnd = 0;
  for (std::string_view scheme : {"http://", "https://"})
    if (url.starts_with(scheme)) schemeEnd = scheme.size();
  if (schemeEnd == 0) return "it does not start with http:// or https://";
  const std::string_view rest = url.substr(schemeEnd);
  // Without a slash the path is empty and everything left is the authority, so a query straight
  // after the host is refused as part of the host or port.
  const std::size_t slash = std::min(rest.find('/'), rest.size());
  const std::string_view authority = rest.substr(0, slash);
  const std::string_view path = rest.substr(slash);
  if (path.find('#') != std::string_view::npos) return "it has a fragment (#), which is never sent";
  // The port's colon is the last one outside an IPv6 address's brackets.
  const std::size_t close = authority.starts_with('[') ? authority.find(']') : 0;
  if (close == std::string_view::npos) return "its host is not a name or an address";
  // In "[::1]:8080" the search starts at the closing bracket and finds the colon after it, giving
  // host "[::1]" and port "8080". With no colon the host is the whole authority.
  const std::size_t colon = authority.find(':', close);
  const std::string_view host = authority.substr(0, colon);
  if (host.empty()) return "it has no host";
  if (!(host.starts_with('[') ? isBracketedAddress(host) : isHostName(host)))
    return "its host is not a name or an address";
  if (colon != std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    unsigned value = 0;
    // A number too large for unsigned comes back as an error, while 65536 parses and fails the
    // range check instead.
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || !std::all_of(port.begin(), port.end(), isDigit) || error != std::errc() ||
        end != port.data() + port.size() || value < 1 || value > 65535)
      return "its port is not a number from 1 to 65535";
  }
  return std::nullopt;
}

}  // namespace hh
