#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/services/queued_analytics.hpp"

namespace hh {

// A thread of its own, asleep until there is something to send and
// collection is on, so that the frame never waits on the network.
class QueuedAnalytics::Uploader {
 public:
  explicit Uploader(QueuedAnalytics& owner) : owner_(owner), thread_([this](std::stop_token stop) { run(stop); }) {}

  void wake() {
    // Taking the lock orders this with the thread's check, so no wake-up is lost.
    { std::lock_guard lock(mutex_); }
    wake_.notify_all();
  }

 private:
  void run(std::stop_token stop) {
    auto retry = owner_.timing_.firstRetry;
    while (!stop.stop_requested()) {
      {
        std::unique_lock lock(mutex_);
        if (!wake_.wait(lock, stop, [this] { return owner_.collecting_ && owner_.queue_.size() > 0; })) return;
      }
      const std::vector<EventQueue::Event> batch = owner_.queue_.oldest(kBatch);
      if (batch.empty()) continue;
      if (send(owner_.bodyOf(batch))) {
        owner_.queue_.removeThrough(batch.back().id);
        retry = owner_.timing_.firstRetry;
        continue;
      }
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, stop, retry, [] { return false; });
      retry = std::min(retry * 2, owner_.timing_.longestRetry);
    }
  }

  bool send(const std::string& body) {
    httplib::Client client(owner_.endpoint_->origin);
    const auto seconds = [](std::chrono::milliseconds ms) {
      return std::pair{static_cast<time_t>(ms.count() / 1000), static_cast<time_t>((ms.count() % 1000) * 1000)};
    };
    const auto [s, us] = seconds(owner_.timing_.timeout);
    client.set_connection_timeout(s, us);
    client.set_read_timeout(s, us);
    client.set_write_timeout(s, us);
    const httplib::Result result = client.Post(owner_.endpoint_->path, body, "application/json");
    return result && result->status >= 200 && result->status < 300;
  }

  QueuedAnalytics& owner_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: stopped before anything it uses goes
};

void QueuedAnalytics::startUploader() { uploader_.reset(new Uploader(*this)); }

// Stops the uploader; a request in flight finishes (or times out) first.
void QueuedAnalytics::Stop::operator()(Uploader* uploader) const { delete uploader; }

void QueuedAnalytics::wakeUploader() {
  if (uploader_) uploader_->wake();
}

}  // namespace hh
