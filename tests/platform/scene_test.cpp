/*
 * Drives a Scene through its public calls and checks objects, components, input and widgets.
 * Objects are reached through GameObject handles that carry an id: its index names a slot that is
 * reused after destroy(), yet a handle from before must go on reporting missing. Parents pass
 * their pose, active state and destruction down to children. Components get their start steps from
 * start() and their frame steps from frame(), which also advances the time and clears the input.
 */
#include "platform/scene.hpp"

#include <gtest/gtest.h>

#include "platform/model.hpp"
#include "support/memory_store.hpp"

namespace hh {
namespace {

class SceneTest : public ::testing::Test {
 protected:
  test::MemoryStore memory;
  // Declared after the memory store it is built from, so it is also destroyed before it.
  Scene scene{memory.store(), nullptr};
};

TEST_F(SceneTest, HandlesTellMissingFromLive) {
  GameObject never;
  EXPECT_TRUE(never.missing());
  GameObject a = scene.create("a");
  EXPECT_FALSE(a.missing());
  scene.destroy(a);
  EXPECT_TRUE(a.missing());
  // The slot is reused, but the old handle can never reach the new object.
  GameObject b = scene.create("b");
  EXPECT_EQ(b.id().index, a.id().index);
  EXPECT_TRUE(a.missing());
  // Writes through the stale handle are dropped and reads give empty values, so b keeps its own
  // name and place.
  a.setName("renamed");
  a.setPosition({1, 2, 3});
  EXPECT_EQ(b.name(), "b");
  EXPECT_EQ(b.position(), glm::vec3(0));
  EXPECT_EQ(a.name(), "");
  scene.destroy(a);  // destroying a missing object does nothing
  EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(SceneTest, CloneCopiesLooksButNotPlace) {
  GameObject t = scene.create("template");
  t.setTag("Coin");
  t.setActive(false);
  t.setPosition({5, 5, 5});
  GameObject c = scene.clone(t, {1, 0, 150}, glm::quat{1, 0, 0, 0});
  EXPECT_EQ(c.name(), "template");
  EXPECT_EQ(c.tag(), "Coin");
  EXPECT_FALSE(c.activeSelf());
  EXPECT_EQ(c.position(), glm::vec3(1, 0, 150));
  EXPECT_NE(c.id(), t.id());
}

// A destroyed object's slot keeps its storage for the next object: what
// takes the slot, made or cloned, has nothing of what stood there.
TEST_F(SceneTest, AnObjectInADestroyedOnesSlotHasNothingOfIt) {
  GameObject parent = scene.create("parent");
  GameObject plain = scene.create("plain");
  // create() and clone() both take freed slots, so each gets a pass of its own.
  for (bool cloned : {false, true}) {
    SCOPED_TRACE(cloned ? "cloned" : "made");
    GameObject old = scene.create("an old name, longer than a short string holds in place");
    old.setTag("a tag just as long as that, beyond any short string");
    old.setActive(false);
    old.setPosition({3, 4, 5});
    old.setModel(std::make_shared<Model>());
    old.setBodyShape(BodyShape{});
    old.setParent(parent);
    // The child dies with old, so two slots fall free; the assertion below makes sure the next
    // object lands in old's, without which the other checks would prove nothing.
    scene.create("child").setParent(old);
    const ObjectId was = old.id();
    scene.destroy(old);

    GameObject now = cloned ? scene.clone(plain, {1, 0, 0}, glm::quat{1, 0, 0, 0}) : scene.create("new");
    ASSERT_EQ(now.id().index, was.index) << "the freed slot is taken again";
    EXPECT_EQ(now.name(), cloned ? "plain" : "new");
    EXPECT_EQ(now.tag(), "");
    EXPECT_TRUE(now.activeSelf());
    EXPECT_EQ(now.position(), cloned ? glm::vec3(1, 0, 0) : glm::vec3(0));
    EXPECT_EQ(now.model(), nullptr);
    EXPECT_FALSE(now.hasBody());
    EXPECT_TRUE(now.parent().missing());
    scene.destroy(parent);
    EXPECT_FALSE(now.missing()) << "no longer a child of the old one's parent";
    // The second pass attaches to a parent again, and the handle just used is now missing.
    parent = scene.create("parent");
    scene.destroy(now);
  }
}

TEST_F(SceneTest, ChildrenFollowTheirParentAndDieWithIt) {
  GameObject car = scene.create("car");
  car.setPosition({0, 0, 10});
  GameObject fire = scene.create("fire");
  fire.setPosition({0, 1, 12});
  fire.setParent(car);
  EXPECT_EQ(fire.position(), glm::vec3(0, 1, 12));  // attaching keeps the world pose

  car.setPosition({4.5f, 0, 10});
  EXPECT_EQ(fire.position(), glm::vec3(4.5f, 1, 12));
  car.setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 1, 0}));
  // The fire sits 1 up and 2 ahead of the car; a quarter turn about y swings the 2 from +z to +x,
  // giving x = 6.5 and z = 10.
  EXPECT_NEAR(fire.position().x, 4.5f + 2, 1e-5);
  EXPECT_NEAR(fire.position().z, 10, 1e-5);

  car.setActive(false);
  EXPECT_TRUE(fire.activeSelf());
  EXPECT_FALSE(fire.activeInHierarchy());

  scene.destroy(car);
  EXPECT_TRUE(fire.missing());
  EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(SceneTest, TranslateMovesInTheObjectsOwnAxes) {
  GameObject road = scene.create("road");
  road.translate({0, 0, -2});
  EXPECT_EQ(road.position(), glm::vec3(0, 0, -2));
  road.setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3{0, 1, 0}));
  road.translate({0, 0, -2});
  // Turned half round, the object's own -z is the world's +z, so the second step undoes the first:
  // -2 + 2 = 0.
  EXPECT_NEAR(road.position().z, 0, 1e-5);
}

struct Recorder : Component {
  Recorder(std::vector<std::string>& lines, std::string label) : log(lines), name(std::move(label)) {}
  void start() override { log.push_back(name + " start"); }
  void frame() override { log.push_back(name + " frame"); }
  std::vector<std::string>& log;
  std::string name;
};

TEST_F(SceneTest, StartStepsRunOnceInOrderThenFrameSteps) {
  std::vector<std::string> log;
  Recorder sound(log, "sound"), main(log, "main");
  scene.addComponent(sound);
  scene.addComponent(main);
  scene.start();
  // A second start() must not run the start steps again.
  scene.start();
  scene.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"sound start", "main start", "sound frame", "main frame"}));
  EXPECT_EQ(scene.frameCount(), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(scene.time()), 1.0f / 60.0f);
}

TEST_F(SceneTest, InputLastsOneFrame) {
  scene.input().pressKey(Key::Left);
  scene.input().addTouch({TouchPhase::Began, {10, 20}});
  EXPECT_TRUE(scene.input().keyDown(Key::Left));
  EXPECT_FALSE(scene.input().keyDown(Key::Right));
  scene.frame();
  EXPECT_FALSE(scene.input().keyDown(Key::Left));
  EXPECT_TRUE(scene.input().touches().empty());
}

TEST_F(SceneTest, ButtonsClickOnlyWhenTheyCanBePressed) {
  GameObject o = scene.create("start");
  Button& b = scene.addWidget<Button>("startButton", o);
  int clicks = 0;
  b.onClick([&] { ++clicks; });
  b.click();
  b.interactable = false;
  b.click();
  EXPECT_EQ(clicks, 1);
  // Widgets are found by the name given to addWidget, not by the name of their object, here
  // "start".
  EXPECT_EQ(scene.findWidget("startButton"), &b);
  EXPECT_EQ(scene.findWidget("nothing"), nullptr);
}

}  // namespace
}  // namespace hh
