/*
 * Runs an HTTP server on the loopback address that misbehaves to order, each connection taking its
 * behaviour from a list of turns. One thread accepts, and gives each connection a thread of its
 * own that reads the request, answers it and records the outcome in its exchange. The mutex guards
 * the turns, the judge and the records these threads share with the caller. Waits on a socket run
 * in short slices, so that the stopping flag ends them soon.
 */
#include "players/hostile_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace hh {

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting connection looks whether the server is stopping.
constexpr std::chrono::milliseconds kSlice{10};
// The most one connection may make the server hold while reading: 4 << 20 is 4194304 bytes.
constexpr std::size_t kLongestRequest = 4u << 20;
constexpr std::size_t kChunk = 64u << 10;

// The head is lowered so that the name matches in any case, and the line break before it keeps the
// tail of a longer name from matching. The text searched for is 17 characters, so the number is
// read from just after the colon. No such header counts as an empty body.
std::size_t contentLength(std::string_view head) {
  std::string lower(head);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  return std::strtoull(lower.c_str() + at + 17, nullptr, 10);
}

}  // namespace

HostileServer::HostileServer(std::vector<Behaviour> turns) : HostileServer(std::move(turns), Timing{}) {}

HostileServer::HostileServer(std::vector<Behaviour> turns, Timing timing, Repeat repeat)
    : timing_(timing), repeat_(repeat), turns_(std::move(turns)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port was left at 0, so the system picks a free one and getsockname reads back which.
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // The destructor does not run when the constructor throws, so the socket is closed here.
    if (listener_ >= 0) close(listener_);
    throw std::runtime_error("the hostile server cannot listen on the loopback address");
  }
  port_ = ntohs(address.sin_port);
  // Started last, once the socket it reads is listening.
  listening_ = std::thread([this] { listen(); });
}

// The listening thread is joined first: it alone adds connections, so the loop after it can walk
// them without the lock.
HostileServer::~HostileServer() {
  stopping_ = true;
  listening_.join();
  for (auto& [index, t] : connections_) t.join();
  close(listener_);
}

std::string HostileServer::endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

// Connections already accepted keep the behaviour stored in their exchange; the next one starts
// the new list from its first turn.
void HostileServer::setTurns(std::vector<Behaviour> turns) {
  std::lock_guard lock(mutex_);
  turns_ = std::move(turns);
  nextTurn_ = 0;
}

void HostileServer::setJudge(Judge judge) {
  std::lock_guard lock(mutex_);
  judge_ = std::move(judge);
}

std::vector<std::string> HostileServer::taken() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> bodies;
  for (const Request& r : taken_) bodies.push_back(r.body);
  return bodies;
}

std::vector<HostileServer::Request> HostileServer::takenRequests() {
  std::lock_guard lock(mutex_);
  return taken_;
}

std::vector<std::string> HostileServer::faults() {
  std::lock_guard lock(mutex_);
  return faults_;
}

std::vector<HostileServer::Exchange> HostileServer::exchanges() {
  std::lock_guard lock(mutex_);
  return exchanges_;
}

// Exchanges are only ever appended, so an index stays good while the list grows, where a reference
// might not.
void HostileServer::update(std::size_t index, const std::function<void(Exchange&)>& change) {
  std::lock_guard lock(mutex_);
  change(exchanges_.at(index));
}

// Joins the threads of finished connections, so that they do not pile up over a long run. They are
// moved out under the lock but joined after it, so that no other thread waits on the joins.
void HostileServer::reap() {
  std::vector<std::thread> over;
  {
    std::lock_guard lock(mutex_);
    const auto done = std::stable_partition(connections_.begin(), connections_.end(),
                                            [this](const auto& c) { return !exchanges_[c.first].over; });
    for (auto it = done; it != connections_.end(); ++it) over.push_back(std::move(it->second));
    connections_.erase(done, connections_.end());
  }
  for (std::thread& t : over) t.join();
}

void HostileServer::listen() {
  while (!stopping_) {
    reap();
    // The short wait also brings the loop back to reap and to the stopping flag when no client
    // comes.
    if (!ready(listener_, POLLIN, Clock::now() + kSlice)) continue;
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) continue;
    // Held until the thread is stored; the new thread's first step in serve waits for this lock.
    std::lock_guard lock(mutex_);
    const std::size_t turn = nextTurn_++;
    // With three turns, the fourth connection has turn 3: repeating all gives 3 % 3 = 0, the first
    // again, otherwise min(3, 2) = 2 keeps to the last.
    const Behaviour behaviour = turns_.empty()             ? Behaviour::Accept
                                : repeat_ == Repeat::All ? turns_[turn % turns_.size()]
                                                         : turns_[std::min(turn, turns_.size() - 1)];
    exchanges_.push_back({behaviour});
    const std::size_t index = exchanges_.size() - 1;
    connections_.emplace_back(index, std::thread([this, fd, index] { serve(fd, index); }));
  }
}

// False means the time ran out or the server is stopping. True also covers a hang-up or an error,
// which the recv or send that follows reports.
bool HostileServer::ready(int fd, short events, Clock::time_point until) {
  while (!stopping_ && Clock::now() < until) {
    pollfd p{fd, events, 0};
    if (poll(&p, 1, static_cast<int>(kSlice.count())) > 0) return true;
  }
  return false;
}

bool HostileServer::readRequest(int fd, Request& request) {
  std::string got;
  // One deadline for the whole request, not for each read.
  const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
  std::size_t headEnd = std::string::npos;
  while (got.size() < kLongestRequest) {
    // A head of 100 bytes announcing a body of 20 is complete at 100 + 4 + 20 = 124 bytes, the 4
    // being the blank line's "\r\n\r\n".
    if (headEnd != std::string::npos && got.size() >= headEnd + 4 + contentLength(got.substr(0, headEnd))) {
      request.head = got.substr(0, headEnd);
      request.body = got.substr(headEnd + 4, contentLength(request.head));
      return true;
    }
    if (!ready(fd, POLLIN, until)) return false;
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    got.append(buffer, static_cast<std::size_t>(n));
    if (headEnd == std::string::npos) headEnd = got.find("\r\n\r\n");
  }
  return false;
}

bool HostileServer::sendAll(int fd, std::size_t index, std::string_view bytes) {
  while (!bytes.empty()) {
    if (!ready(fd, POLLOUT, Clock::now() + timing_.hold)) return false;
    // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE, which by
    // default ends the process. The socket does not block, so a send may take only part of the
    // bytes and the loop goes on with the rest.
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0) {
      update(index, [](Exchange& e) { e.clientLeft = true; });
      return false;
    }
    update(index, [n](Exchange& e) { e.bytesSent += static_cast<std::size_t>(n); });
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Whatever the client still sends is thrown away; only its closing or an error on the connection
// gives true.
bool HostileServer::holdUntilClientLeaves(int fd, Clock::time_point until) {
  while (ready(fd, POLLIN, until)) {
    char buffer[4096];
    if (recv(fd, buffer, sizeof buffer, 0) <= 0) return true;
  }
  return false;
}

void HostileServer::serve(int fd, std::size_t index) {
  Behaviour behaviour = exchanges().at(index).behaviour;
  std::size_t flaky = 0;
  if (behaviour == Behaviour::Flaky) {
    std::lock_guard lock(mutex_);
    // Flaky connections share one counter and go round in fives: 0 closes without reading, 1 to 3
    // send the text at that place in kFlaky, and 4 answers as Accept does.
    flaky = flakyTurn_++ % 5;
  }
  Request request;
  const bool read = !(behaviour == Behaviour::Flaky && flaky == 0) && readRequest(fd, request);
  update(index, [read](Exchange& e) { e.read = read; });
  if (read) {
    if (behaviour == Behaviour::Flaky) {
      constexpr std::string_view kFlaky[] = {"", "HELLO THERE\r\n\r\n", "HTT", "HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n"};
      if (flaky < 4)
        sendAll(fd, index, kFlaky[flaky]);
      else
        answer(fd, index, Behaviour::Accept, request);
    } else {
      answer(fd, index, behaviour, request);
    }
  }
  shutdown(fd, SHUT_WR);
  close(fd);
  // Set last, since reap joins this thread once it sees it.
  update(index, [](Exchange& e) { e.over = true; });
}

void HostileServer::answer(int fd, std::size_t index, Behaviour behaviour, const Request& request) {
  const auto took = [&] {
    std::lock_guard lock(mutex_);
    taken_.push_back(request);
  };
  // The judge runs outside the lock: it may take its time over a request.
  const auto fault = [&]() -> std::optional<std::string> {
    Judge judge;
    {
      // Copied under the lock, so that setJudge can replace the judge while this one is still
      // running.
      std::lock_guard lock(mutex_);
      judge = judge_;
    }
    return judge ? judge(request) : std::nullopt;
  };
  // The head at once, then the lead one byte per drip, then "x" after "x".
  const auto dripped = [&](std::string_view head, std::string_view lead) {
    const Clock::time_point until = Clock::now() + timing_.hold;
    if (!sendAll(fd, index, head)) return;
    for (std::size_t i = 0; Clock::now() < until; ++i) {
      // Watching for the client to leave is also the pause between two bytes.
      if (holdUntilClientLeaves(fd, std::min(until, Clock::now() + timing_.drip))) {
        update(index, [](Exchange& e) { e.clientLeft = true; });
        return;
      }
      if (!sendAll(fd, index, i < lead.size() ? lead.substr(i, 1) : "x")) return;
    }
  };
  switch (behaviour) {
    case Behaviour::Accept:
      // A request the judge faults is answered 400 and stays out of the taken ones.
      if (const std::optional<std::string> wrong = fault()) {
        {
          std::lock_guard lock(mutex_);
          faults_.push_back(*wrong);
        }
        sendAll(fd, index, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
        break;
      }
      took();
      sendAll(fd, index, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
      break;
    case Behaviour::Refuse:
      sendAll(fd, index, "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n");
      break;
    case Behaviour::Drip:
      // Counted as taken before the reply starts, however that reply ends.
      took();
      dripped("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n", "");
      break;
    case Behaviour::DripHead:
      dripped("", "HTTP/1.1 200 OK");
      break;
    case Behaviour::Hang:
      if (holdUntilClientLeaves(fd, Clock::now() + timing_.hold))
        update(index, [](Exchange& e) { e.clientLeft = true; });
      break;
    case Behaviour::Bomb:
    case Behaviour::LongLine: {
      const bool bomb = behaviour == Behaviour::Bomb;
      if (bomb) took();
      if (!sendAll(fd, index,
                   bomb ? "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 104857600\r\n\r\n"
                        : "HTTP/1.1 200 "))
        return;
      // The long line is all "a" with no line break, so its status line never ends. Whole chunks
      // are sent until kBombBytes is reached or the client leaves.
      const std::string chunk(kChunk, bomb ? '\0' : 'a');
      for (std::size_t sent = 0; sent < kBombBytes; sent += kChunk)
        if (!sendAll(fd, index, chunk)) return;
      break;
    }
    // Not reached from serve, which settles a flaky turn itself or passes Accept.
    case Behaviour::Flaky:
      break;
  }
}

}  // namespace hh
