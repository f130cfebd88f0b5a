/*
 * Feeds hand-made SDL events to an InputCollector and checks the touches and keys that come out,
 * frame by frame. An event goes in through send, waits in the collector and is handed over by
 * frame, which calls fill; reading uses up what it hands over, so the order and number of frame
 * calls are part of what a test says. Finger and mouse share one touch, whose phases come out one
 * per frame. fillHeld and cancelTouch are called on the collector directly, for the frames and
 * endings that no event brings.
 */
#include "platform/sdl/input_collector.hpp"

#include <gtest/gtest.h>

namespace hh {
namespace {

// The window of these tests: 100 x 200 points, drawn at twice that in
// pixels, as on a high-density screen.
const glm::ivec2 kPoints{100, 200};
const glm::ivec2 kPixels{200, 400};

// Finger positions are fractions of the window from 0 to 1, with y down. On 200 x 400 pixels,
// 0.25, 0.25 comes out as x = 0.25 * 200 = 50 and y = (1 - 0.25) * 400 = 300.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Carries no button state, so the drag test depends on the collector remembering the press sent
// before the motion.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event keyDown(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

class InputCollectorTest : public ::testing::Test {
 protected:
  void send(const SDL_Event& e) { collector.handle(e, kPoints, kPixels); }
  // One frame that reads the input.
  Input frame() {
    Input input;
    collector.fill(input);
    return input;
  }
  // Comparing the whole list checks the number of touches as well as the phase, which is why tests
  // assert on it before they read touches()[0].
  static std::vector<TouchPhase> phases(const Input& input) {
    std::vector<TouchPhase> p;
    for (const Touch& t : input.touches()) p.push_back(t.phase);
    return p;
  }
  sdl::InputCollector collector;
};

using Phases = std::vector<TouchPhase>;

TEST_F(InputCollectorTest, AFingerIsOneTouchInPixelsWithYUp) {
  send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  Input began = frame();
  ASSERT_EQ(phases(began), Phases{TouchPhase::Began});
  EXPECT_EQ(began.touches()[0].position, glm::vec2(50.0f, 300.0f));
  EXPECT_EQ(phases(frame()), Phases{TouchPhase::Stationary});
  send(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  EXPECT_EQ(phases(frame()), Phases{TouchPhase::Moved});
  send(finger(SDL_FINGERUP, 7, 0.5f, 0.75f));
  Input ended = frame();
  ASSERT_EQ(phases(ended), Phases{TouchPhase::Ended});
  EXPECT_EQ(ended.touches()[0].position, glm::vec2(100.0f, 100.0f));
  EXPECT_TRUE(frame().touches().empty());
}

TEST_F(InputCollectorTest, ASwipeQuickerThanAFrameStillBeginsMovesAndEnds) {
  send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  send(finger(SDL_FINGERMOTION, 1, 0.6f, 0.5f));
  send(finger(SDL_FINGERMOTION, 1, 0.8f, 0.5f));  // moves not yet read are one move
  send(finger(SDL_FINGERUP, 1, 0.9f, 0.5f));
  // All four events are waiting before this first read. Handing out one phase per frame keeps the
  // beginning from being overwritten by the end.
  EXPECT_EQ(phases(frame()), Phases{TouchPhase::Began});
  Input moved = frame();
  ASSERT_EQ(phases(moved), Phases{TouchPhase::Moved});
  // 0.8 * 200 = 160: the last motion before the release counts, not the 0.6 before it nor the 0.9
  // of the release.
  EXPECT_FLOAT_EQ(moved.touches()[0].position.x, 160.0f);
  EXPECT_EQ(phases(frame()), Phases{TouchPhase::Ended});
  EXPECT_TRUE(frame().touches().empty());
}

TEST_F(InputCollectorTest, OnlyTheFirstFingerCounts) {
  send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  send(finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));
  send(finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f));
  EXPECT_EQ(phases(frame()), Phases{TouchPhase::Began});
  send(finger(SDL_FINGERUP, 2, 0.2f, 0.2f));
  EXPECT_EQ(phases(frame()), Phases{TouchPhase::Stationary});
  send(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
  EXPECT_EQ(phases(frame()), Phases{TouchPhase::Ended});
  // Once it is up, the next finger down is the touch.
  send(finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f));
  EXPECT_EQ(phases(frame()), Phases{TouchPhase::Began});
}

TEST_F(InputCollectorTest, TheLeftMouseButtonHeldAndDraggedIsATouch) {
  send(mouseMotion(10, 10));  // no button: nothing
  EXPECT_TRUE(frame().touches().empty());
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 25, 50, 0, SDL_BUTTON_RIGHT));
  EXPECT_TRUE(frame().touches().empty());
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 25, 50));
  Input began = frame();
  ASSERT_EQ(phases(began), Phases{TouchPhase::Began});
  EXPECT_EQ(began.touches()[0].position, glm::vec2(50.0f, 300.0f));  // points to pixels, y up
  EXPECT_EQ(phases(frame()), Phases{TouchPhase::Stationary});
  send(mouseMotion(75, 50));
  Input moved = frame();
  ASSERT_EQ(phases(moved), Phases{TouchPhase::Moved});
  EXPECT_EQ(moved.touches()[0].position, glm::vec2(150.0f, 300.0f));
  send(mouseButton(SDL_MOUSEBUTTONUP, 75, 150));
  Input ended = frame();
  ASSERT_EQ(phases(ended), Phases{TouchPhase::Ended});
  // The release brings its own position: 75 * 2 = 150 across and (200 - 150) * 2 = 100 up, with no
  // motion to that height sent before it.
  EXPECT_EQ(ended.touches()[0].position, glm::vec2(150.0f, 100.0f));
}

TEST_F(InputCollectorTest, MouseEventsThatSdlMadeFromTouchesAreLeftOut) {
  // SDL marks the mouse events it derives from touches with this device id; taking them too would
  // count one finger twice.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 25, 50, SDL_TOUCH_MOUSEID));
  send(mouseMotion(75, 50, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(frame().touches().empty());
  // While a finger is the touch, the real mouse is not taken either.
  send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 25, 50));
  EXPECT_EQ(phases(frame()), Phases{TouchPhase::Began});
  // The mouse press was not taken, so its release must not end the finger's touch.
  send(mouseButton(SDL_MOUSEBUTTONUP, 25, 50));
  EXPECT_EQ(phases(frame()), Phases{TouchPhase::Stationary});
}

TEST_F(InputCollectorTest, KeysPressedDownCountOnceAndRepeatsNotAtAll) {
  send(keyDown(SDLK_LEFT));
  send(keyDown(SDLK_LEFT, true));
  send(keyDown(SDLK_UP));
  send(keyDown(SDLK_a));
  Input first = frame();
  EXPECT_TRUE(first.keyDown(Key::Left));
  EXPECT_TRUE(first.keyDown(Key::Up));
  EXPECT_FALSE(first.keyDown(Key::Right));
  EXPECT_FALSE(first.keyDown(Key::Down));
  EXPECT_FALSE(frame().keyDown(Key::Left));
  send(keyDown(SDLK_UP, true));
  EXPECT_FALSE(frame().keyDown(Key::Up));

  struct Case {
    SDL_Keycode code;
    Key key;
  };
  // The first entry spells out Case because the loop deduces its list type from it. Each press is
  // read before the next is sent, so the Escape of SDLK_AC_BACK cannot be a leftover from
  // SDLK_ESCAPE.
  for (Case c : {Case{SDLK_RIGHT, Key::Right},
                 {SDLK_DOWN, Key::Down},
                 {SDLK_ESCAPE, Key::Escape},
                 {SDLK_AC_BACK, Key::Escape},
                 {SDLK_RETURN, Key::Enter},
                 {SDLK_KP_ENTER, Key::Enter},
                 {SDLK_SPACE, Key::Space},
                 {SDLK_a, Key::Left},
                 {SDLK_d, Key::Right},
                 {SDLK_w, Key::Up},
                 {SDLK_s, Key::Down},
                 {SDLK_p, Key::Pause}}) {
    send(keyDown(c.code));
    EXPECT_TRUE(frame().keyDown(c.key)) << c.code;
  }
}

TEST_F(InputCollectorTest, LaterFramesOfARefreshSeeOnlyTheHeldTouch) {
  send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  send(finger(SDL_FINGERMOTION, 1, 0.7f, 0.5f));
  send(keyDown(SDLK_RIGHT));
  Input later;
  // fillHeld leaves the waiting events alone: the finger shows as held although its Began has not
  // been read, and the key press is withheld so that two frames do not both act on it.
  collector.fillHeld(later);
  EXPECT_EQ(phases(later), Phases{TouchPhase::Stationary});
  EXPECT_FALSE(later.keyDown(Key::Right));
  // What the later frame did not take is still there for the next refresh.
  Input next = frame();
  EXPECT_EQ(phases(next), Phases{TouchPhase::Began});
  EXPECT_TRUE(next.keyDown(Key::Right));
}

TEST_F(InputCollectorTest, LosingFocusCancelsTheTouch) {
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 25, 50));
  EXPECT_EQ(phases(frame()), Phases{TouchPhase::Began});
  collector.cancelTouch();
  EXPECT_EQ(phases(frame()), Phases{TouchPhase::Cancelled});
  // The release that comes after is not an end of anything.
  send(mouseButton(SDL_MOUSEBUTTONUP, 25, 50));
  EXPECT_TRUE(frame().touches().empty());
  collector.cancelTouch();
  EXPECT_TRUE(frame().touches().empty());
}

}  // namespace
}  // namespace hh
