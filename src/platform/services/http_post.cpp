#include "platform/services/http_post.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace hh {

namespace {

// The most of the answer read before its final status line: interim
// answers, which a hostile server could send without end.
constexpr std::size_t kLongestInterim = 4096;
// libcurl's own reads from the socket, at a time.
constexpr long kReadBuffer = 4096;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Answer {
  std::optional<int> status;
  std::size_t bytes = 0;
};

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& answer = *static_cast<Answer*>(user);
  const std::size_t n = size * count;
  answer.bytes += n;
  const std::optional<int> status = statusOfLine({data, n});
  // The final status is all that is wanted: stopping there reads nothing more.
  if (status && *status >= 200) {
    answer.status = status;
    return 0;
  }
  return answer.bytes <= kLongestInterim ? n : 0;
}

// Never called while onHeader stops at the status; a body is never wanted.
std::size_t onBody(char*, std::size_t, std::size_t, void*) { return 0; }

CURLM* multi(void* handle) { return static_cast<CURLM*>(handle); }

// libcurl counts its users: each HttpPost is one, from its start to its end.
CURLM* startCurl() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  return curl_multi_init();
}

}  // namespace

std::optional<int> statusOfLine(std::string_view line) {
  if (!line.starts_with("HTTP/")) return std::nullopt;
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos || line.size() < space + 4) return std::nullopt;
  const std::string_view code = line.substr(space + 1, 3);
  if (!std::all_of(code.begin(), code.end(), isDigit)) return std::nullopt;
  if (line.size() > space + 4 && line.substr(space + 4, 1).find_first_of(" \r\n") == std::string_view::npos)
    return std::nullopt;
  return (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
}

HttpPost::HttpPost() : multi_(startCurl()) {}

HttpPost::~HttpPost() {
  curl_multi_cleanup(multi(multi_));
  curl_global_cleanup();
}

std::optional<int> HttpPost::post(const std::string& url, const std::string& json, std::chrono::milliseconds deadline) {
  if (aborted_ || !multi_) return std::nullopt;
  const std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), curl_easy_cleanup);
  curl_slist* raw = curl_slist_append(nullptr, "Content-Type: application/json");
  // No waiting for a "100 Continue" that the server may never send.
  raw = curl_slist_append(raw, "Expect:");
  const std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(raw, curl_slist_free_all);
  if (!easy || !headers) return std::nullopt;
  Answer answer;
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json.size()));
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, json.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &answer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReadBuffer);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(deadline.count()));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(deadline.count()));
  if (curl_multi_add_handle(multi(multi_), e) != CURLM_OK) return std::nullopt;
  int running = 1;
  while (running > 0 && !aborted_) {
    if (curl_multi_perform(multi(multi_), &running) != CURLM_OK) break;
    // Woken early by abort(); the timeout only bounds how long one wait may be.
    if (running > 0) curl_multi_poll(multi(multi_), nullptr, 0, 1000, nullptr);
  }
  curl_multi_remove_handle(multi(multi_), e);
  return aborted_ ? std::nullopt : answer.status;
}

void HttpPost::abort() {
  aborted_ = true;
  if (multi_) curl_multi_wakeup(multi(multi_));
}

}  // namespace hh
