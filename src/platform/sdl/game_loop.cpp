#include "platform/sdl/game_loop.hpp"

#include <epoxy/gl.h>

#include <csignal>
#include <optional>

#include "platform/gl/offscreen.hpp"
#include "platform/gl/render_scale.hpp"
#include "platform/sdl/frame_clock.hpp"
#include "platform/sdl/gamepads.hpp"
#include "platform/sdl/input_collector.hpp"

namespace hh::sdl {

namespace {

constexpr int kMostFramesPerRefresh = 4;
constexpr int kUnseenWaitMs = 250;
constexpr double kDefaultRefreshMs = 1000.0 / 60.0;

double refreshMs() {
  SDL_DisplayMode mode{};
  return SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? 1000.0 / mode.refresh_rate
                                                                            : kDefaultRefreshMs;
}

volatile std::sig_atomic_t quitSignalled = 0;

extern "C" void onQuitSignal(int) { quitSignalled = 1; }

// While the loop runs, SIGTERM or SIGINT quits it as closing the window
// does, so that the game ends in order within a refresh. The handler goes
// with its first signal: a second one, or one at any moment the loop is not
// running (starting, quitting), ends the process at once.
class QuitOnSignal {
 public:
  QuitOnSignal() {
    quitSignalled = 0;
    struct sigaction quit {};
    quit.sa_handler = onQuitSignal;
    quit.sa_flags = SA_RESETHAND;
    sigemptyset(&quit.sa_mask);
    for (int signal : kSignals) sigaction(signal, &quit, nullptr);
  }
  ~QuitOnSignal() {
    for (int signal : kSignals) std::signal(signal, SIG_DFL);
  }
  QuitOnSignal(const QuitOnSignal&) = delete;
  QuitOnSignal& operator=(const QuitOnSignal&) = delete;
  bool asked() const { return quitSignalled != 0; }

 private:
  static constexpr int kSignals[] = {SIGTERM, SIGINT};
};

}  // namespace

class Loop {
 public:
  Loop(Window& window, Scene& scene, gl::Renderer& renderer, const LoopOptions& options)
      : window_(window),
        scene_(scene),
        renderer_(renderer),
        options_(options),
        clock_(scene.frameTime(), kMostFramesPerRefresh),
        pads_(options.padMappings, scene.log()) {
    if (options.fitWorldScale && !counted()) governor_.emplace(refreshMs());
  }

  void run() {
    const QuitOnSignal signals;
    while (!signals.asked() && refresh(true)) {
    }
  }

  // One display refresh; false once the loop is over. mayWait: sleep on the
  // window's events while it cannot be seen.
  bool refresh(bool mayWait) {
    if (quit_ || scene_.quitRequested()) return false;
    // A counted run steps on whether the window can be seen or not.
    const bool resting = holding() || (!counted() && window_.unseen());
    SDL_Event event;
    if (mayWait && resting && SDL_WaitEventTimeout(&event, kUnseenWaitMs)) handle(event);
    while (SDL_PollEvent(&event)) handle(event);
    const Uint64 now = SDL_GetPerformanceCounter();
    // The time spent resting is not owed to the game.
    const double seconds =
        resting ? 0.0 : static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    // The clock keeps the fraction it had: the held frame is drawn as it was.
    if (holding()) {
      if (!window_.unseen()) draw(counted() ? 1.0f : clock_.fraction());
      return true;
    }
    if (counted()) {
      runFrame(true);
      if (framesRun_ >= options_.frames) {
        finish();
        return false;
      }
      draw(1.0f);
      return true;
    }
    if (window_.unseen()) {
      clock_.reset();
      return true;
    }
    const int due = clock_.advance(seconds);
    for (int i = 0; i < due; ++i) runFrame(i == 0);
    draw(clock_.fraction());
    return true;
  }

 private:
  bool counted() const { return options_.frames > 0; }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        return;
      case SDL_APP_WILLENTERBACKGROUND:
        return setAway(focused_, false);
      case SDL_APP_DIDENTERFOREGROUND:
        return setAway(focused_, true);
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            return setAway(false, shown_);
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            return setAway(true, shown_);
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            return setAway(focused_, false);
          // A page shown again (its tab back in front) may get no focus
          // event of its own.
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
            return setAway(focused_, true);
          default:
            return;
        }
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) return window_.toggleFullscreen();
        break;
      default:
        break;
    }
    pads_.handle(event);
    input_.handle(event, window_.pointSize(), window_.drawableSize());
  }

  // The window is away while it has no focus or cannot be seen; only the
  // moments it leaves and comes back are told.
  void setAway(bool focused, bool shown) {
    const bool wasAway = away();
    focused_ = focused;
    shown_ = shown;
    if (away() == wasAway) return;
    if (away()) {
      input_.cancelTouch();
      if (options_.onFocusLost) options_.onFocusLost();
    } else if (options_.onFocusGained) {
      options_.onFocusGained();
    }
  }

  bool away() const { return !focused_ || !shown_; }
  bool holding() const { return away() && options_.holdWhileAway && options_.holdWhileAway(); }

  // The first frame of a refresh takes the window's input; later ones only
  // see the touch still held.
  void runFrame(bool first) {
    first ? input_.fill(scene_.input()) : input_.fillHeld(scene_.input());
    scene_.screen.size = window_.drawableSize();
    if (options_.beforeFrame) options_.beforeFrame();
    scene_.frame();
    ++framesRun_;
  }

  void draw(float fraction) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!governor_) {
      renderer_.draw(scene_, fraction, window_.drawableSize());
      window_.present();
      return shown();
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    renderer_.draw(scene_, fraction, window_.drawableSize());
    gl::finishDrawing();  // the drawing's own time, not the wait for the display
    const double ms =
        1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    renderer_.setWorldScale(governor_->next(ms));
    window_.present();
    shown();
  }

  void finish() {
    if (options_.screenshot.empty()) return draw(1.0f);
    gl::OffscreenTarget target(window_.drawableSize(), window_.samples());
    renderer_.draw(scene_, 1.0f, target.size());
    gl::writePng(options_.screenshot, target.read());
    shown();
  }

  void shown() {
    if (shownOnce_) return;
    shownOnce_ = true;
    if (options_.firstFrameShown) options_.firstFrameShown();
  }

  Window& window_;
  Scene& scene_;
  gl::Renderer& renderer_;
  const LoopOptions& options_;
  FrameClock clock_;
  std::optional<gl::RenderScaleGovernor> governor_;
  Gamepads pads_;
  InputCollector input_;
  int framesRun_ = 0;
  bool shownOnce_ = false;
  bool quit_ = false;
  bool focused_ = true;
  bool shown_ = true;
  Uint64 last_ = SDL_GetPerformanceCounter();
};

void runGameLoop(Window& window, Scene& scene, gl::Renderer& renderer, const LoopOptions& options) {
  Loop(window, scene, renderer, options).run();
}

GameLoop::GameLoop(Window& window, Scene& scene, gl::Renderer& renderer, const LoopOptions& options)
    : loop_(std::make_unique<Loop>(window, scene, renderer, options)) {}

GameLoop::~GameLoop() = default;

bool GameLoop::refresh() { return loop_->refresh(false); }

}  // namespace hh::sdl
