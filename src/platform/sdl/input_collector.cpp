/*
 * Gathers SDL's events between frames and hands them to the game's Input as touches and key
 * presses. The handle method queues what arrives; fill then passes on one touch change and all
 * waiting keys, and fillHeld only reports a touch still down. Mouse and fingers share a single
 * touch, owned by whichever began it until it ends or is cancelled. Positions are in drawable
 * pixels with y growing upwards.
 */
#include "platform/sdl/input_collector.hpp"

#include <glm/common.hpp>
#include <optional>

namespace hh::sdl {

namespace {

std::optional<Key> keyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT:
    case SDLK_a:
      return Key::Left;
    case SDLK_RIGHT:
    case SDLK_d:
      return Key::Right;
    case SDLK_UP:
    case SDLK_w:
      return Key::Up;
    case SDLK_DOWN:
    case SDLK_s:
      return Key::Down;
    case SDLK_p:
      return Key::Pause;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // a phone's back button
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    default:
      return std::nullopt;
  }
}

// A button may give several keys, as A gives Enter and then Up; one with no meaning here gives an
// empty list, so the caller adds nothing.
std::vector<Key> keysOf(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return {Key::Left};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return {Key::Right};
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return {Key::Up};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return {Key::Down};
    case SDL_CONTROLLER_BUTTON_A:
      return {Key::Enter, Key::Up};
    case SDL_CONTROLLER_BUTTON_START:
      return {Key::Pause};
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return {Key::Escape};
    default:
      return {};
  }
}

}  // namespace

// One push of the left stick gives one key press. An axis counts as pushed once it reaches
// kStickPush and must come back inside kStickRest before it can press again, so a stick trembling
// near the push threshold does not repeat the key. The two axes of each pad are tracked apart.
void InputCollector::stick(const SDL_ControllerAxisEvent& axis) {
  const bool across = axis.axis == SDL_CONTROLLER_AXIS_LEFTX;
  if (!across && axis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  bool& pushed = pushed_[axis.which][across ? 0 : 1];
  const int value = axis.value;
  if (pushed) {
    if (value > -kStickRest && value < kStickRest) pushed = false;
    return;
  }
  if (value > -kStickPush && value < kStickPush) return;
  pushed = true;
  // The stick's y grows downwards.
  if (across) keys_.push_back(value < 0 ? Key::Left : Key::Right);
  else keys_.push_back(value < 0 ? Key::Up : Key::Down);
  keysFrom_ = KeySource::Pad;
}

void InputCollector::change(TouchPhase phase, glm::vec2 position) {
  position_ = position;
  // Moves not yet read are one move to where the touch is now.
  if (phase == TouchPhase::Moved && !changes_.empty() && changes_.back().phase == TouchPhase::Moved) {
    // Only the newest entry is merged, so Began, Moved, Moved becomes two entries, and the order
    // of beginnings and ends is kept.
    changes_.back().position = position;
    return;
  }
  changes_.push_back({phase, position});
}

void InputCollector::handle(const SDL_Event& e, glm::ivec2 pointSize, glm::ivec2 pixelSize) {
  const glm::vec2 pixels{pixelSize};
  // SDL gives fingers as fractions of the window with y downwards: y 0.25 on a drawable 800 pixels
  // high becomes 600.
  auto fromFinger = [&](const SDL_TouchFingerEvent& f) { return glm::vec2{f.x, 1.0f - f.y} * pixels; };
  auto fromMouse = [&](int x, int y) {
    // The mouse comes in window points, which may be larger than pixels: at 300 points for 600
    // pixels of height the scale is 2, and y 50 becomes 600 - 100 = 500. The lower bound of 1
    // avoids dividing by a zero size.
    const glm::vec2 scale = pixels / glm::max(glm::vec2{pointSize}, glm::vec2{1.0f});
    return glm::vec2{static_cast<float>(x) * scale.x, pixels.y - static_cast<float>(y) * scale.y};
  };
  switch (e.type) {
    case SDL_FINGERDOWN:
      // While a touch is down, further fingers are ignored.
      if (source_ != Source::None) return;
      source_ = Source::Finger;
      finger_ = e.tfinger.fingerId;
      change(TouchPhase::Began, fromFinger(e.tfinger));
      return;
    case SDL_FINGERMOTION:
      if (source_ == Source::Finger && e.tfinger.fingerId == finger_) change(TouchPhase::Moved, fromFinger(e.tfinger));
      return;
    case SDL_FINGERUP:
      if (source_ != Source::Finger || e.tfinger.fingerId != finger_) return;
      source_ = Source::None;
      change(TouchPhase::Ended, fromFinger(e.tfinger));
      return;
    case SDL_MOUSEBUTTONDOWN:
      // SDL's copies of touches are left out: the finger is already the touch.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || source_ != Source::None) return;
      source_ = Source::Mouse;
      change(TouchPhase::Began, fromMouse(e.button.x, e.button.y));
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && source_ == Source::Mouse)
        change(TouchPhase::Moved, fromMouse(e.motion.x, e.motion.y));
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || source_ != Source::Mouse) return;
      source_ = Source::None;
      change(TouchPhase::Ended, fromMouse(e.button.x, e.button.y));
      return;
    case SDL_KEYDOWN:
      if (e.key.repeat) return;
      if (auto key = keyOf(e.key.keysym.sym)) keys_.push_back(*key), keysFrom_ = KeySource::Keyboard;
      return;
    case SDL_CONTROLLERBUTTONDOWN:
      for (Key k : keysOf(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
        keys_.push_back(k), keysFrom_ = KeySource::Pad;
      return;
    case SDL_CONTROLLERAXISMOTION:
      return stick(e.caxis);
    case SDL_CONTROLLERDEVICEREMOVED:
      // Forgets the pushed state of a pad that is gone.
      pushed_.erase(e.cdevice.which);
      return;
    default:
      return;
  }
}

// One touch change a call: a tap that began and ended between two calls is seen as Began in the
// first and Ended in the next, not lost.
void InputCollector::fill(Input& input) {
  if (!changes_.empty()) {
    input.addTouch(changes_.front());
    changes_.pop_front();
  } else {
    fillHeld(input);
  }
  for (Key k : keys_) input.pressKey(k);
  // Without new keys the source set earlier is left alone.
  if (!keys_.empty()) input.setKeySource(keysFrom_);
  keys_.clear();
}

void InputCollector::fillHeld(Input& input) const {
  if (source_ != Source::None) input.addTouch({TouchPhase::Stationary, position_});
}

void InputCollector::cancelTouch() {
  if (source_ == Source::None) return;
  // With no source left, later moves or the release of the same finger or button are ignored, and
  // fillHeld stops reporting it.
  source_ = Source::None;
  change(TouchPhase::Cancelled, position_);
}

}  // namespace hh::sdl
