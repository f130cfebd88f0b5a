#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "platform/services/queued_analytics.hpp"

namespace hh {

// The browser's fetch, on the one thread: a batch goes out when events or
// the collection switch change and nothing is in flight; its answer comes
// back between frames; a failure waits on a browser timer, doubling as on
// the desktop. Only one request is ever out.
class QueuedAnalytics::Uploader {
 public:
  explicit Uploader(QueuedAnalytics& owner) : owner_(owner), retry_(owner.timing_.firstRetry) {}
  // A request in flight is abandoned; its batch stays queued for later.
  ~Uploader() {
    if (fetch_) emscripten_fetch_close(fetch_);
    if (waiting_) emscripten_clear_timeout(timer_);
  }
  Uploader(const Uploader&) = delete;
  Uploader& operator=(const Uploader&) = delete;

  void wake() {
    if (!fetch_ && !waiting_) sendNext();
  }

 private:
  void sendNext() {
    if (!owner_.collecting_ || owner_.queue_.size() == 0) return;
    batch_ = owner_.queue_.oldest(kBatch);
    if (batch_.empty()) return;
    body_ = owner_.bodyOf(batch_);
    url_ = owner_.endpoint_->origin + owner_.endpoint_->path;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = kHeaders;
    attr.requestData = body_.data();
    attr.requestDataSize = body_.size();
    attr.timeoutMSecs = static_cast<unsigned long>(owner_.timing_.timeout.count());
    attr.userData = this;
    attr.onsuccess = answered;
    attr.onerror = answered;
    fetch_ = emscripten_fetch(&attr, url_.c_str());
  }

  static void answered(emscripten_fetch_t* fetch) { static_cast<Uploader*>(fetch->userData)->finish(fetch); }

  void finish(emscripten_fetch_t* fetch) {
    const bool ok = fetch->status >= 200 && fetch->status < 300;
    emscripten_fetch_close(fetch);
    fetch_ = nullptr;
    if (ok) {
      owner_.queue_.removeThrough(batch_.back().id);
      retry_ = owner_.timing_.firstRetry;
      return sendNext();
    }
    waiting_ = true;
    timer_ = emscripten_set_timeout(retried, static_cast<double>(retry_.count()), this);
    retry_ = std::min(retry_ * 2, owner_.timing_.longestRetry);
  }

  static void retried(void* self) {
    auto* uploader = static_cast<Uploader*>(self);
    uploader->waiting_ = false;
    uploader->sendNext();
  }

  static constexpr const char* kHeaders[] = {"Content-Type", "application/json", nullptr};

  QueuedAnalytics& owner_;
  std::chrono::milliseconds retry_;
  std::vector<EventQueue::Event> batch_;
  std::string body_;
  std::string url_;
  emscripten_fetch_t* fetch_ = nullptr;
  bool waiting_ = false;
  long timer_ = 0;
};

void QueuedAnalytics::startUploader() { uploader_.reset(new Uploader(*this)); }

void QueuedAnalytics::wakeUploader() {
  if (uploader_) uploader_->wake();
}

void QueuedAnalytics::Stop::operator()(Uploader* uploader) const { delete uploader; }

}  // namespace hh
