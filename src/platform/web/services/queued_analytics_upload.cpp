#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "platform/services/queued_analytics.hpp"

namespace hh {

// The browser's fetch, on the one thread: new events are written into the
// queue's file at once, and a batch goes out when events or the collection
// switch change and nothing is in flight; its answer comes back between
// frames, its body never copied into the game's memory; a failure waits on a
// browser timer, doubling as on the desktop. Only one request is ever out, and
// the browser ends it at the deadline.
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
    if (!fetch_ && !waiting_)
      sendNext();
    else
      owner_.queue_.write();
  }

 private:
  void sendNext() {
    owner_.queue_.write();
    if (!owner_.collecting_ || owner_.queue_.written() == 0) return;
    batch_ = owner_.queue_.oldest(owner_.eventsPerBatch());
    if (batch_.events.empty()) return;
    body_ = owner_.bodyOf(batch_);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    // Only the status is read: the body stays with the browser.
    attr.attributes = 0;
    attr.requestHeaders = kHeaders;
    attr.requestData = body_.data();
    attr.requestDataSize = body_.size();
    attr.timeoutMSecs = static_cast<unsigned long>(owner_.timing_.deadline.count());
    attr.userData = this;
    attr.onsuccess = answered;
    attr.onerror = answered;
    fetch_ = emscripten_fetch(&attr, owner_.endpoint_->url.c_str());
  }

  static void answered(emscripten_fetch_t* fetch) { static_cast<Uploader*>(fetch->userData)->finish(fetch); }

  void finish(emscripten_fetch_t* fetch) {
    const bool ok = fetch->status >= 200 && fetch->status < 300;
    emscripten_fetch_close(fetch);
    fetch_ = nullptr;
    if (ok && owner_.queue_.sent(batch_)) {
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
  EventQueue::Batch batch_;
  std::string body_;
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
