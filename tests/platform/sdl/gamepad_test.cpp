// A pad through SDL's own game controller path, as a player's would come:
// SDL's virtual joystick, plugged in, pressed and pulled out again.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/gamepads.hpp"
#include "platform/sdl/input_collector.hpp"

namespace hh {
namespace {

using Keys = std::vector<Key>;
constexpr Key kAll[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Escape, Key::Enter, Key::Space, Key::Pause};

class GamepadTest : public testing::Test {
 protected:
  void SetUp() override {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "SDL has no virtual joystick here: " << SDL_GetError();
    index_ = index;
    pump();
    stick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index_));
  }
  void TearDown() override {
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    pump();
  }
  // SDL's events so far, through the pads and the collector as the game loop
  // passes them.
  void pump() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      pads_.handle(e);
      input_.handle(e, {100, 100}, {100, 100});
    }
  }
  // The keys of the next frame, after what the pad did.
  Keys frame() {
    pump();
    Input in;
    input_.fill(in);
    Keys keys;
    for (Key k : kAll)
      if (in.keyDown(k)) keys.push_back(k);
    return keys;
  }
  void button(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(stick_, b, 1);
    pump();
    SDL_JoystickSetVirtualButton(stick_, b, 0);
  }
  void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(stick_, a, value), pump(); }

  sdl::Gamepads pads_;
  sdl::InputCollector input_;
  int index_ = -1;
  SDL_Joystick* stick_ = nullptr;
};

TEST_F(GamepadTest, APluggedInPadIsOpenedAndDoesNothingUntilTouched) {
  EXPECT_EQ(pads_.open(), 1);
  EXPECT_EQ(frame(), Keys{});
}

TEST_F(GamepadTest, EachButtonPressesItsKeysOnce) {
  struct Case {
    SDL_GameControllerButton button;
    Keys keys;
  };
  const std::vector<Case> cases{
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Key::Left}},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Key::Right}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {Key::Up}},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Key::Down}},
      {SDL_CONTROLLER_BUTTON_A, {Key::Up, Key::Enter}}, {SDL_CONTROLLER_BUTTON_START, {Key::Pause}},
      {SDL_CONTROLLER_BUTTON_B, {Key::Escape}},         {SDL_CONTROLLER_BUTTON_BACK, {Key::Escape}},
      {SDL_CONTROLLER_BUTTON_X, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    button(c.button);
    EXPECT_EQ(frame(), c.keys);
    EXPECT_EQ(frame(), Keys{});  // released, and no repeat
  }
}

// Out past half way is one gesture; it counts again only after the stick is
// back in its dead zone, so a stick held or wobbling far out gives one.
TEST_F(GamepadTest, TheLeftStickGivesOneGesturePerPush) {
  struct Case {
    SDL_GameControllerAxis axis;
    Sint16 value;
    Keys keys;
  };
  const std::vector<Case> pushes{
      {SDL_CONTROLLER_AXIS_LEFTX, -30000, {Key::Left}}, {SDL_CONTROLLER_AXIS_LEFTX, 30000, {Key::Right}},
      {SDL_CONTROLLER_AXIS_LEFTY, -30000, {Key::Up}},   {SDL_CONTROLLER_AXIS_LEFTY, 30000, {Key::Down}},
      {SDL_CONTROLLER_AXIS_RIGHTX, 30000, {}},
  };
  for (const Case& c : pushes) {
    SCOPED_TRACE(SDL_GameControllerGetStringForAxis(c.axis));
    axis(c.axis, 12000);  // inside the push's threshold: nothing
    EXPECT_EQ(frame(), Keys{});
    axis(c.axis, c.value);
    EXPECT_EQ(frame(), c.keys);
    axis(c.axis, static_cast<Sint16>(c.value / 2));  // eased back, still out of the dead zone
    axis(c.axis, c.value);
    EXPECT_EQ(frame(), Keys{});
    axis(c.axis, 0);
    EXPECT_EQ(frame(), Keys{});
  }
  axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_EQ(frame(), Keys{Key::Right});  // back at rest, it counts again
}

// The menu's hint tells the keys of the hand that pressed last.
TEST_F(GamepadTest, APadsPressesAreThePadsAndTheKeyboardsTheKeyboards) {
  auto source = [&] {
    pump();
    Input in;
    input_.fill(in);
    return in.keySource();
  };
  button(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(source(), KeySource::Pad);
  EXPECT_EQ(source(), KeySource::None);  // nothing pressed
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_UP;
  input_.handle(key, {100, 100}, {100, 100});
  EXPECT_EQ(source(), KeySource::Keyboard);
}

TEST_F(GamepadTest, APadPulledOutIsClosed) {
  SDL_JoystickDetachVirtual(index_);
  index_ = -1;
  pump();
  EXPECT_EQ(pads_.open(), 0);
}

}  // namespace
}  // namespace hh
