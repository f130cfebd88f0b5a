#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hh {

// An analytics server on the loopback address that answers as badly as it
// is told, for the uploader's tests and for the soak and the monkey. Each
// connection takes the next behaviour of its turns: the last for good, or
// round and round.
class HostileServer {
 public:
  enum class Behaviour {
    Accept,    // reads the batch and answers 200 (400 when the judge finds fault with it)
    Refuse,    // answers 503
    Drip,      // answers 200, then one byte of body per drip, for as long as it holds
    DripHead,  // a status line one byte per drip, never ended
    Hang,      // reads the batch and never answers, for as long as it holds
    Bomb,      // answers 200 with a 100 MB body said to be gzip
    LongLine,  // a status line 100 MB long
    Flaky,     // in turn: hangs up unread, answers garbage, cuts its status line short, 503, 200
  };
  // How one connection went.
  struct Exchange {
    Behaviour behaviour;
    bool read = false;        // the whole request came
    bool over = false;        // the connection is closed
    bool clientLeft = false;  // the client closed it before the server was done
    std::size_t bytesSent = 0;
  };
  struct Timing {
    std::chrono::milliseconds drip{50};
    // How long a hang or a drip lasts before the server ends it itself.
    std::chrono::milliseconds hold{30'000};
  };

  // A request as it came: the request line with the headers, and the body.
  struct Request {
    std::string head;
    std::string body;
  };
  // Looks a request over as a real server would: what is wrong with it, or
  // nothing when the server would take it.
  using Judge = std::function<std::optional<std::string>(const Request&)>;

  enum class Repeat { Last, All };

  static constexpr std::size_t kBombBytes = 100u << 20;

  explicit HostileServer(std::vector<Behaviour> turns);
  HostileServer(std::vector<Behaviour> turns, Timing timing, Repeat repeat = Repeat::Last);
  // Ends every connection and waits for them.
  ~HostileServer();
  HostileServer(const HostileServer&) = delete;
  HostileServer& operator=(const HostileServer&) = delete;

  std::string endpoint() const;
  void setTurns(std::vector<Behaviour> turns);
  void setJudge(Judge judge);
  // The bodies of the requests answered 200, in the order they came.
  std::vector<std::string> taken();
  std::vector<Request> takenRequests();
  // What the judge found wrong, a line a request refused.
  std::vector<std::string> faults();
  std::vector<Exchange> exchanges();

 private:
  void listen();
  // Waits for the connections that are over.
  void reap();
  void serve(int fd, std::size_t index);
  void answer(int fd, std::size_t index, Behaviour behaviour, const Request& request);
  bool readRequest(int fd, Request& request);
  // Sends it all unless the client leaves or the server stops first.
  bool sendAll(int fd, std::size_t index, std::string_view bytes);
  // Holds the connection until the client leaves (true) or the hold ends.
  bool holdUntilClientLeaves(int fd, std::chrono::steady_clock::time_point until);
  bool ready(int fd, short events, std::chrono::steady_clock::time_point until);
  void update(std::size_t index, const std::function<void(Exchange&)>& change);

  Timing timing_;
  Repeat repeat_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<Behaviour> turns_;
  std::size_t nextTurn_ = 0;
  std::size_t flakyTurn_ = 0;
  std::vector<Exchange> exchanges_;
  std::vector<Request> taken_;
  Judge judge_;
  std::vector<std::string> faults_;
  std::vector<std::pair<std::size_t, std::thread>> connections_;  // by exchange
  std::thread listening_;  // last: started once everything it uses is there
};

}  // namespace hh
