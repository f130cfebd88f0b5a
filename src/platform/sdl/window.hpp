#pragma once
#include "platform/sdl/linked.hpp"

#include <SDL.h>

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

namespace hh::sdl {

struct WindowOptions {
  std::string title = "Highway Hop";
  glm::ivec2 size{540, 960};  // a phone held upright
  bool fullscreen = false;
  bool hidden = false;  // for drawing offscreen only
  // Per pixel; the renderer smooths edges itself, in a picture of its own.
  int samples = 1;
  // Where its top left corner was left, in points; centred when none, or
  // when it would open off every display.
  std::optional<glm::ivec2> position = std::nullopt;
};

// The game's window with its GL context, current on this thread for the
// window's life: OpenGL 3.3 core where there is one, else OpenGL ES 3.0.
// Resizable, sharp on high-density screens, synchronised to the display.
class Window {
 public:
  // Throws std::runtime_error saying what SDL could not do.
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* get() const { return window_; }
  Uint32 id() const { return SDL_GetWindowID(window_); }
  // The size in pixels that the GL draws (larger than the window's size in
  // points on high-density screens).
  glm::ivec2 drawableSize() const;
  // The size in points, which mouse positions use.
  glm::ivec2 pointSize() const;
  // Its top left corner on the desktop, in points.
  glm::ivec2 position() const;
  // Minimised or hidden: nothing to draw for.
  bool unseen() const;
  // Samples per pixel the window got: 1 when edges are not smoothed.
  int samples() const { return samples_; }
  void toggleFullscreen();
  bool fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
  void present() { SDL_GL_SwapWindow(window_); }
  // Makes its GL context current on the calling thread (false with SDL's
  // error where it cannot), or lets go of it there, so that another thread
  // may take it.
  bool makeCurrent() const;
  void release() const;
  // Swaps as soon as a frame is drawn, no longer waiting for the display:
  // for timing the drawing alone.
  void swapAtOnce() { SDL_GL_SetSwapInterval(0); }

 private:
  struct Video {
    Video();
    ~Video();
  };
  Video video_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int samples_ = 1;
};

}  // namespace hh::sdl
