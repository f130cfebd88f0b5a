#include "platform/sdl/window.hpp"

#include <stdexcept>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "platform/driver_allocations.hpp"
#include "platform/sdl/window_place.hpp"

namespace hh::sdl {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

struct ContextKind {
  int profile, major, minor;
};

// Mesa's drivers keep a few blocks for as long as they are loaded, pointed to
// only from their own data (more of them once contexts have been current on
// several threads, as the first launch's warm-ups make). Unloaded with the
// last window as the game quits, they leave those blocks where a leak check
// sees them as lost; nothing is gained by unloading a driver just before the
// process ends, so the loaded ones are marked to stay.
void keepGlDriversLoaded() {
#ifndef __EMSCRIPTEN__
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

Window::Video::Video() {
  const DriverAllocations notOurs;
  // Touches arrive as touches; the mouse stays the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL would turn SIGTERM into a quit event that only a running loop reads,
  // so that a start or a quit held up anywhere could not be ended; the game
  // loop takes the signal itself (game_loop.cpp).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot start SDL's video");
}

Window::Video::~Video() {
  const DriverAllocations notOurs;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window::Window(const WindowOptions& options) {
  const DriverAllocations notOurs;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  glm::ivec2 at{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
  if (options.position &&
      showsOnADisplay({options.position->x, options.position->y, options.size.x, options.size.y}, displayBounds()))
    at = *options.position;
  const ContextKind kinds[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
  for (const ContextKind& kind : kinds) {
    for (int samples : {options.samples, 1}) {
      SDL_GL_ResetAttributes();
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
      window_ = SDL_CreateWindow(options.title.c_str(), at.x, at.y, options.size.x, options.size.y, flags);
      if (window_) context_ = SDL_GL_CreateContext(window_);
      if (context_) {
        samples_ = samples;
        break;
      }
      if (window_) SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
    if (context_) break;
  }
  if (!window_) fail("cannot open a window with OpenGL 3.3 or OpenGL ES 3.0");
  keepGlDriversLoaded();
  // Wait for the display; late frames may tear rather than stall where the
  // driver allows it.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

Window::~Window() {
  const DriverAllocations notOurs;
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
}

bool Window::makeCurrent() const {
  const DriverAllocations notOurs;
  return SDL_GL_MakeCurrent(window_, context_) == 0;
}

void Window::release() const {
  const DriverAllocations notOurs;
  SDL_GL_MakeCurrent(window_, nullptr);
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::position() const {
  glm::ivec2 at;
  SDL_GetWindowPosition(window_, &at.x, &at.y);
  return at;
}

glm::ivec2 Window::pointSize() const {
  glm::ivec2 size;
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

bool Window::unseen() const { return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0; }

void Window::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace hh::sdl
