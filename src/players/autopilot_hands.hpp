#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "autopilot/planner.hpp"

namespace hh {

class GameScene;
class Widget;
class Button;

// The autopilot's hands: a player made of code, for long unattended runs.
// Before each frame they look at the screens (which widgets are shown, what
// the labels say) and the road ahead, and tap buttons or press keys as a
// person would, the moves on the road being the planner's (src/autopilot);
// they never move the car or the world themselves. They press Start, follow
// the tutorial's arrows, pay for a continue while the diamonds cover the
// price, start the next run from the game-over screen (every tenth through
// home and Start), and on the home screen visit the shop to buy the cheapest
// upgrade they can.
class AutopilotHands {
 public:
  explicit AutopilotHands(GameScene& game) : game_(game) {}

  // Decides this frame's input; call before the frame runs.
  void beforeFrame();

  int runs() const { return runs_; }
  int crashes() const { return crashes_; }
  // The highest score any run reached, the one going on included.
  int bestScore() const;
  int continuesPaid() const { return continuesPaid_; }
  int offersRunOut() const { return offersRunOut_; }
  bool tutorialFinished() const { return tutorialFinished_; }
  int upgradesBought() const { return upgradesBought_; }

 private:
  // What, besides the steady flow of the road, tells that the road has
  // changed since the last plan.
  struct Sight {
    int rows = 0;
    int rowsSpawned = 0;
    int fuelCans = 0;
    int coins = 0;
    int diamonds = 0;
    int magnets = 0;
    int rockets = 0;
    bool rocketOn = false;
    bool magnetOn = false;
    int lane = 0;
    int jumping = 0;
    bool crashed = false;
    friend bool operator==(const Sight&, const Sight&) = default;
  };
  Sight sight() const;
  // The scene keeps its widgets to its end: each is looked for by its name
  // once. Names are the screens' own constants, which outlive any autopilot.
  struct KnownWidget {
    std::string_view name;
    const Widget* widget = nullptr;
    const Button* button = nullptr;
  };
  const KnownWidget& look(std::string_view name) const;
  bool seen(std::string_view widget) const;
  bool press(std::string_view button);
  // A label's whole number, or -1 when it shows none (as "MAX").
  int number(std::string_view label) const;
  void atHome();
  void inShop();
  void atPauseScreen();
  void inRun();
  void followArrows();
  void drive();

  GameScene& game_;
  int runs_ = 0;
  int crashes_ = 0;
  int bestScore_ = 0;
  int continuesPaid_ = 0;
  int offersRunOut_ = 0;
  int upgradesBought_ = 0;
  bool tutorialFinished_ = false;
  bool wasCrashed_ = false;
  bool offerSeen_ = false;
  bool shopVisited_ = false;
  bool boughtThisVisit_ = false;
  // The last plan's quiet stretch: frames still to idle through, and what
  // the road looked like when it was made.
  int idleFrames_ = 0;
  Sight planned_{};
  mutable std::vector<KnownWidget> known_;
  autopilot::RoadReader roadReader_;
  autopilot::Planner planner_;
};

}  // namespace hh
