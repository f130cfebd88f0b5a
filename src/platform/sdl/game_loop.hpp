#pragma once
#include "platform/sdl/linked.hpp"

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/gl/renderer.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/window.hpp"

namespace hh::sdl {

struct LoopOptions {
  // Stop after this many game frames; 0 runs until the window closes or the
  // scene asks to quit. A counted run steps exactly one frame per refresh,
  // whatever the clock says, so that its pictures are the same on any
  // machine.
  int frames = 0;
  // With frames: the last frame is written here as a PNG.
  std::filesystem::path screenshot;
  // Runs before each game frame, once its input is in: where a player made
  // of code presses its keys.
  std::function<void()> beforeFrame;
  // Runs once, as soon as the first frame is on screen (or written to the
  // screenshot): where work the first frame does not need starts, so that
  // it does not hold that frame up.
  std::function<void()> firstFrameShown;
  // The window lost focus, was minimised or hidden, or the app went to the
  // background; and the way back.
  std::function<void()> onFocusLost;
  std::function<void()> onFocusGained;
  // Asked after onFocusLost and at every turn of the loop while the window
  // stays away: true holds the game's frames (no frame step, no routine, no
  // game time) until the window has the focus again, as a phone suspends an
  // app sent to the background.
  std::function<bool()> holdWhileAway;
  // The player's gamepad mapping lines, added to SDL's own (see
  // pad_mappings.hpp); none when empty.
  std::filesystem::path padMappings;
  // Draws the world smaller while frames have no room in a display refresh
  // (see gl::RenderScaleGovernor), timing each drawing to its end: for a
  // software GL, whose drawing is done on the processor anyway. Never in a
  // counted run, whose pictures stay the same on any machine.
  bool fitWorldScale = false;
};

// Runs the scene in the window: fixed game frames of the scene's frame time
// against real time (at most 4 a refresh), the window's input into the first
// frame of each refresh, one drawing per refresh with every pose blended by
// the time left over. Sleeps while the window cannot be seen or the game is
// held. Throws std::runtime_error when the screenshot cannot be written.
void runGameLoop(Window& window, Scene& scene, gl::Renderer& renderer, const LoopOptions& options);

class Loop;

// The same loop a refresh at a time, for a host that calls back once a
// display refresh itself (the browser's animation frame) and so never
// sleeps in it.
class GameLoop {
 public:
  GameLoop(Window& window, Scene& scene, gl::Renderer& renderer, const LoopOptions& options);
  ~GameLoop();
  GameLoop(const GameLoop&) = delete;
  GameLoop& operator=(const GameLoop&) = delete;

  // One refresh: false once the scene asked to quit or the window closed.
  bool refresh();

 private:
  std::unique_ptr<Loop> loop_;
};

}  // namespace hh::sdl
