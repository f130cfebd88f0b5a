/*
 * Drives touches, taps by name and key presses through a scene and checks which of them press a
 * button and which are left for the game. The fixture's frame() queues touches, runs one scene
 * frame and returns what a component found in the input during it, so an empty result means the
 * user interface kept the touch. Click handlers count the presses, and the tests compare those
 * counts after the frames they run. The swipe test does the same in the full game, where the sign
 * of a kept touch is that the car stays in its lane.
 */
#include "platform/ui/touch_router.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/scene.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "platform/ui/layout.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

// A screen with one button in the middle of a 1080 x 1920 window, a touch
// of the frame at a time.
class TouchRouterTest : public ::testing::Test {
 public:
  // The button hangs under a panel and the panel under the canvas, so a test can hide it through
  // its own object, its parent or the canvas object.
  TouchRouterTest() {
    canvasObject = scene.create("menu");
    canvas = &scene.addWidget<Canvas>("menu", canvasObject);
    panelObject = scene.create("panel");
    panelObject.setParent(canvasObject);
    buttonObject = scene.create("go");
    buttonObject.setParent(panelObject);
    button = &scene.addWidget<Button>("go", buttonObject);
    button->layout = {Anchor::Centre, {0, 0}, {400, 200}};  // x 340..740, y 860..1060
    button->onClick([this] { ++clicks; });
  }
  // Runs a frame with these touches; returns what of them the game saw.
  std::vector<Touch> frame(std::initializer_list<Touch> touches) {
    for (const Touch& t : touches) scene.input().addTouch(t);
    // Cleared first, so that a frame in which the reader did not run gives an empty list and not
    // the touches of the frame before.
    seen.clear();
    scene.frame();
    return seen;
  }

  // The order matters: the store is built with the log and the scene with the store, and members
  // are destroyed in reverse, so the scene goes before what it uses.
  Log log;
  std::unique_ptr<SqliteStore> store = SqliteStore::inMemory(log);
  Scene scene{*store, nullptr};
  GameObject canvasObject, panelObject, buttonObject;
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  // The click count as it stood at the game's own step. It equals clicks after a frame only if the
  // handler ran before that step.
  int clicksBeforeTheGame = 0;
  std::vector<Touch> seen;

  // Sees the touches as the game's components do, after the UI's turn.
  struct Reader : Component {
    // Keeps just the reference: reader is initialised while the fixture is still being
    // constructed.
    explicit Reader(TouchRouterTest& t) : test(t) {}
    void frame() override {
      test.seen = test.scene.input().touches();
      test.clicksBeforeTheGame = test.clicks;
    }
    TouchRouterTest& test;
  } reader{*this};
  void SetUp() override { scene.addComponent(reader); }
};

// The first two points lie in the button's 340..740 by 860..1060. The third shares x 540 with the
// first but its y of 1300 is above the top edge.
const glm::vec2 kInside{540, 960}, kAlsoInside{700, 1000}, kOutside{540, 1300};

TEST_F(TouchRouterTest, AButtonActsOnReleaseInsideAndShowsPressedWhileHeldInside) {
  struct Case {
    const char* what;
    glm::vec2 moveTo, releaseAt;
    TouchPhase end;
    bool pressedAfterMove;
    int clicks;
  };
  // The place of the release decides the click, not the path to it: sliding off and back clears
  // pressed after the move and still gives one click, while a cancelled touch gives none even
  // though it never left the button.
  const Case cases[] = {
      {"tap", kInside, kInside, TouchPhase::Ended, true, 1},
      {"slide within", kAlsoInside, kAlsoInside, TouchPhase::Ended, true, 1},
      {"slide off and let go", kOutside, kOutside, TouchPhase::Ended, false, 0},
      {"slide off and back", kOutside, kInside, TouchPhase::Ended, false, 1},
      {"cancelled", kInside, kInside, TouchPhase::Cancelled, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    EXPECT_TRUE(frame({{TouchPhase::Began, kInside}}).empty());
    EXPECT_TRUE(button->pressed);
    EXPECT_EQ(clicks, 0) << "a press alone does not act";
    EXPECT_TRUE(frame({{TouchPhase::Moved, c.moveTo}}).empty());
    EXPECT_EQ(button->pressed, c.pressedAfterMove);
    EXPECT_TRUE(frame({{c.end, c.releaseAt}}).empty());
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(TouchRouterTest, ATouchThatBeginsOffEveryButtonIsTheGames) {
  EXPECT_EQ(frame({{TouchPhase::Began, kOutside}}).size(), 1u);
  // Sliding onto the button later does not make it the button's.
  EXPECT_EQ(frame({{TouchPhase::Moved, kInside}}).size(), 1u);
  // The owner is settled when the touch begins, so even a release right over the button goes to
  // the game and clicks nothing.
  EXPECT_EQ(frame({{TouchPhase::Ended, kInside}}).size(), 1u);
  EXPECT_FALSE(button->pressed);
  EXPECT_EQ(clicks, 0);
}

TEST_F(TouchRouterTest, ButtonsThatCannotBeSeenOrUsedLetTapsThrough) {
  struct Case {
    const char* what;
    std::function<void(TouchRouterTest&)> hide;
  };
  const Case cases[] = {
      {"canvas disabled", [](TouchRouterTest& t) { t.canvas->enabled = false; }},
      {"canvas object inactive", [](TouchRouterTest& t) { t.canvasObject.setActive(false); }},
      {"parent inactive", [](TouchRouterTest& t) { t.panelObject.setActive(false); }},
      {"own object inactive", [](TouchRouterTest& t) { t.buttonObject.setActive(false); }},
      {"button disabled", [](TouchRouterTest& t) { t.button->enabled = false; }},
      {"not interactable", [](TouchRouterTest& t) { t.button->interactable = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.hide(*this);
    // A button that cannot act must not swallow the touch either, so the game has to see both the
    // beginning and the end.
    EXPECT_EQ(frame({{TouchPhase::Began, kInside}}).size(), 1u);
    EXPECT_EQ(frame({{TouchPhase::Ended, kInside}}).size(), 1u);
    scene.input().tapButton("go");  // a tap by name keeps the same rule
    // The tap by name waits for a frame, so one without touches is run to give it its chance to
    // act.
    frame({});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->pressed);
    // Undoes every way of hiding, whichever was used, so that the next case fails or passes by its
    // own cause alone.
    canvas->enabled = true, button->enabled = true, button->interactable = true;
    for (GameObject o : {canvasObject, panelObject, buttonObject}) o.setActive(true);
  }
}

// A tap by name is released where a touch is, in the user interface's turn:
// before the game's frame step, never between frames.
TEST_F(TouchRouterTest, AButtonTappedByNameActsWhereATouchReleasedOnItWould) {
  std::int64_t actedInFrame = 0;
  // This handler joins the fixture's counter and does not replace it: both clicks and actedInFrame
  // are checked below.
  button->onClick([&] { actedInFrame = scene.frameCount(); });
  for (bool byName : {false, true}) {
    SCOPED_TRACE(byName ? "by name" : "by touch");
    clicks = 0;
    if (byName) scene.input().tapButton("go");
    EXPECT_EQ(clicks, 0) << "nothing acts between frames";
    // The count has already moved on when the handler reads it: with 7 frames run before, a click
    // in the next one must record 8.
    const std::int64_t next = scene.frameCount() + 1;
    if (byName)
      frame({});
    else
      frame({{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(actedInFrame, next);
    EXPECT_EQ(clicksBeforeTheGame, 1);
    frame({});
    EXPECT_EQ(clicks, 1) << "a tap acts once";
  }
  scene.input().tapButton("no such button");
  frame({});
  EXPECT_EQ(clicks, 1);
}

TEST_F(TouchRouterTest, AButtonHiddenWhileHeldDoesNotActOnRelease) {
  frame({{TouchPhase::Began, kInside}});
  canvas->enabled = false;
  EXPECT_TRUE(frame({{TouchPhase::Ended, kInside}}).empty()) << "the touch stays the button's to its end";
  EXPECT_EQ(clicks, 0);
}

TEST_F(TouchRouterTest, TheTopmostOfOverlappingButtonsTakesTheTouch) {
  GameObject o = scene.create("over");
  o.setParent(canvasObject);
  // Shares its centre with the first button, is added later and covers 490..590 by 910..1010, so
  // the touch at 540, 960 lies in both.
  Button& over = scene.addWidget<Button>("over", o);
  over.layout = {Anchor::Centre, {0, 0}, {100, 100}};
  int overClicks = 0;
  over.onClick([&] { ++overClicks; });
  frame({{TouchPhase::Began, kInside}, {TouchPhase::Ended, kInside}});
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(TouchRouterTest, EnterOrSpacePressesTheFirstUsableMainButtonOfAShownCanvas) {
  GameObject o = scene.create("other");
  o.setParent(canvasObject);
  // It gets no layout, since a key finds its button through the names in mainButtons and not by
  // position.
  Button& other = scene.addWidget<Button>("other", o);
  int otherClicks = 0;
  other.onClick([&] { ++otherClicks; });
  canvas->mainButtons = {"go", "other"};
  for (Key k : {Key::Enter, Key::Space}) {
    scene.input().pressKey(k);
    scene.frame();
  }
  // Two keys, one press each, and both go to the first name in the list.
  EXPECT_EQ(clicks, 2);
  buttonObject.setActive(false);  // hidden: the next one in the list
  scene.input().pressKey(Key::Enter);
  scene.frame();
  EXPECT_EQ(otherClicks, 1);
  canvas->enabled = false;
  scene.input().pressKey(Key::Enter);
  scene.frame();
  EXPECT_EQ(otherClicks, 1);
  scene.frame();  // and no key, no press
  EXPECT_EQ(clicks + otherClicks, 3);
}

// In the real game: a swipe that starts on a button never moves the car.
class ButtonSwipeTest : public test::GameFixture {};

TEST_F(ButtonSwipeTest, ASwipeBeginningOnAButtonDoesNotSteerTheCar) {
  build();
  gm().initGame();
  frames(5);
  GameObject hud = scene().object(scene().findWidget("gameMenu")->object());
  GameObject o = scene().create("pauseButton");
  o.setParent(hud);
  Button& pause = scene().addWidget<Button>("pauseButton", o);
  // The centre is 130 left of the right edge and 330 above the bottom, in reference pixels that
  // the window's scale then multiplies.
  pause.layout = {Anchor::BottomRight, {-130, 330}, {160, 160}};
  int pressed = 0;
  pause.onClick([&] { ++pressed; });
  const glm::vec2 on = ui::boxOf(pause, scene().screen).centre();
  // The swipe from the button has to come first. The other one moves the car to lane state -1,
  // where it would stay and spoil the check for 0.
  for (glm::vec2 from : {on, glm::vec2{300, 400}}) {
    scene().input().addTouch({TouchPhase::Began, from});
    frames(1);
    // The button reaches 80 reference pixels from its centre, so at scale 1 a move of 120 ends
    // outside it and the release does not click.
    scene().input().addTouch({TouchPhase::Moved, from + glm::vec2{-120, 0}});
    frames(1);
    scene().input().addTouch({TouchPhase::Ended, from + glm::vec2{-120, 0}});
    frames(20);
    EXPECT_EQ(gm().laneState(), from == on ? 0 : -1) << "from " << from.x << "," << from.y;
  }
  EXPECT_EQ(pressed, 0) << "released off the button";
}

}  // namespace
}  // namespace hh
