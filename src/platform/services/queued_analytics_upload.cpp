#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/services/http_post.hpp"
#include "platform/services/queued_analytics.hpp"

namespace hh {

// A thread of its own, asleep until there is something to write or to send,
// so that the frame never waits on the queue's file or the network.
class QueuedAnalytics::Uploader {
 public:
  explicit Uploader(QueuedAnalytics& owner) : owner_(owner), thread_([this](std::stop_token stop) { run(stop); }) {}
  // Quitting never waits on the network: the exchange in flight is cut off.
  ~Uploader() {
    thread_.request_stop();
    http_.abort();
    thread_.join();
  }
  Uploader(const Uploader&) = delete;
  Uploader& operator=(const Uploader&) = delete;

  void wake() {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    wake_.notify_all();
  }

 private:
  using Clock = std::chrono::steady_clock;

  void run(std::stop_token stop) {
    const UploadTiming& timing = owner_.timing_;
    auto retry = timing.firstRetry;
    Clock::time_point sendAt{};  // the end of the wait after a failed batch
    bool complained = false;
    while (!stop.stop_requested()) {
      {
        std::lock_guard lock(mutex_);
        woken_ = false;
      }
      std::optional<Clock::time_point> wakeAt;
      const auto wakeBy = [&](Clock::time_point t) { wakeAt = wakeAt ? std::min(*wakeAt, t) : t; };
      try {
        // A file another program holds is tried again after a while.
        if (!owner_.queue_.write()) wakeBy(Clock::now() + timing.firstRetry);
        if (owner_.collecting_ && owner_.queue_.written() > 0) {
          if (Clock::now() < sendAt) {
            wakeBy(sendAt);
          } else if (sendOldest()) {
            retry = timing.firstRetry;
            continue;
          } else {
            sendAt = Clock::now() + retry;
            retry = std::min(retry * 2, timing.longestRetry);
            wakeBy(sendAt);
          }
        }
      } catch (const std::exception& e) {
        if (!complained) owner_.log_.error(std::string("Analytics upload failed: ") + e.what() + "; it tries again");
        complained = true;
        wakeBy(Clock::now() + timing.longestRetry);
      }
      std::unique_lock lock(mutex_);
      if (wakeAt)
        wake_.wait_until(lock, stop, *wakeAt, [this] { return woken_; });
      else
        wake_.wait(lock, stop, [this] { return woken_; });
    }
  }

  // True once the server took the batch and it left the queue.
  bool sendOldest() {
    const EventQueue::Batch batch = owner_.queue_.oldest(owner_.eventsPerBatch());
    if (batch.events.empty()) return false;
    const std::optional<int> status = http_.post(owner_.endpoint_->url, owner_.bodyOf(batch), owner_.timing_.deadline);
    return status && *status >= 200 && *status < 300 && owner_.queue_.sent(batch);
  }

  QueuedAnalytics& owner_;
  HttpPost http_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  bool woken_ = false;
  std::jthread thread_;  // last: started once everything it uses is there
};

void QueuedAnalytics::startUploader() { uploader_.reset(new Uploader(*this)); }

void QueuedAnalytics::Stop::operator()(Uploader* uploader) const { delete uploader; }

void QueuedAnalytics::wakeUploader() {
  if (uploader_) uploader_->wake();
}

}  // namespace hh
