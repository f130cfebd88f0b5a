// A pad through SDL's own game controller path, as a player's would come:
// SDL's virtual joystick, plugged in, pressed and pulled out again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "platform/sdl/gamepads.hpp"
#include "platform/sdl/input_collector.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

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

  Log log_;
  sdl::Gamepads pads_{{}, log_};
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

// The player's own mapping lines, from SDL_GAMECONTROLLERCONFIG (which SDL
// reads itself) or gamecontrollerdb.txt in the config folder, decide what a
// pad's buttons are: here one that swaps the south and east buttons of
// SDL's virtual pad, so its first button is the back key.
class PadMappingTest : public testing::Test {
 protected:
  // The keys the virtual pad's first button gives, with these mappings.
  Keys firstButtonWith(const char* environment, const std::string& file) {
    const test::ScopedEnv config("SDL_GAMECONTROLLERCONFIG", environment);
    const auto mappings = dir.path() / "gamecontrollerdb.txt";
    std::filesystem::remove_all(mappings);
    if (!file.empty()) std::ofstream(mappings) << file;
    auto pads = std::make_unique<sdl::Gamepads>(mappings, log);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) return {};
    sdl::InputCollector input;
    auto pump = [&] {
      SDL_PumpEvents();
      SDL_Event e;
      while (SDL_PollEvent(&e)) pads->handle(e), input.handle(e, {100, 100}, {100, 100});
    };
    pump();
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    SDL_JoystickSetVirtualButton(stick, 0, 1);
    pump();
    Input in;
    input.fill(in);
    Keys keys;
    for (Key k : kAll)
      if (in.keyDown(k)) keys.push_back(k);
    SDL_JoystickDetachVirtual(index);
    pump();
    return keys;
  }
  // The mapping line of SDL's virtual pad with south and east swapped. SDL
  // matches a mapping's GUID with the name's checksum cleared.
  std::string swapped(const char* platform = "Linux") {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(index);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    guid.data[2] = guid.data[3] = 0;
    char text[33];
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    return std::string(text) + ",Swapped Pad,a:b1,b:b0,start:b6,platform:" + platform + ",";
  }
  std::vector<Log::Line> lines() { return log.take(); }
  test::TempDir dir;
  Log log;
};

TEST_F(PadMappingTest, ThePlayersMappingsFromTheEnvironmentOrTheConfigFolderAreUsed) {
  const Keys own{Key::Up, Key::Enter}, back{Key::Escape};
  const std::string line = swapped();
  ASSERT_EQ(firstButtonWith(nullptr, ""), own) << "SDL's own mapping, nothing added";
  EXPECT_EQ(firstButtonWith(line.c_str(), ""), back) << "SDL_GAMECONTROLLERCONFIG";
  EXPECT_EQ(firstButtonWith(nullptr, "# mine\n" + line + "\n"), back) << "gamecontrollerdb.txt";
  EXPECT_EQ(firstButtonWith(nullptr, swapped("Windows") + "\n"), own) << "a line for another system";
  for (const Log::Line& l : lines()) EXPECT_FALSE(l.error) << l.text;
}

// A file SDL cannot use in part or whole costs one line naming it and the
// first line at fault; the lines it could use are in, and the pad plays.
TEST_F(PadMappingTest, ABadFileIsOneLineAndThePadPlaysOn) {
  struct Case {
    std::string file;
    Keys keys;
    const char* mentions;
  };
  const std::string line = swapped();
  const std::vector<Case> cases{
      {"garbage\n", {Key::Up, Key::Enter}, ".txt:1: the line names no platform"},
      {"# mine\n" + line + "\nxyz,Name,a:b0,platform:Linux,\n\n0300,Bad,platform:Linux,\n", {Key::Escape},
       ".txt:3: the line does not start with a GUID of 32 hex digits (and 1 more lines cannot be used)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(firstButtonWith(nullptr, c.file), c.keys);
    const auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_TRUE(l[0].error);
    EXPECT_THAT(l[0].text, testing::HasSubstr(c.mentions));
  }
  std::filesystem::remove(dir.path() / "gamecontrollerdb.txt");
  std::filesystem::create_directory(dir.path() / "gamecontrollerdb.txt");
  auto pads = std::make_unique<sdl::Gamepads>(dir.path() / "gamecontrollerdb.txt", log);
  const auto l = lines();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_THAT(l[0].text, testing::HasSubstr("gamecontrollerdb.txt: is a folder; the pads use SDL's own mappings"));
}

}  // namespace
}  // namespace hh
