#include "scene/screens/continue_button_look.hpp"

#include <gtest/gtest.h>

#include "economy/score.hpp"
#include "scene/screens/kit.hpp"
#include "screens/game_menu.hpp"
#include "screens/main_menu.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

class ContinueButtonLookTest : public test::GameFixture {};

// The continue button looks as a tap would go: bright while the diamonds
// cover the first price of one, greyed as an unaffordable buy button with none.
TEST_F(ContinueButtonLookTest, TheContinueButtonGreysOutWhileTheDiamondsDoNotCoverThePrice) {
  const struct {
    int diamonds;
    glm::vec4 fill, text;
  } cases[] = {{0, screens::kSpent, screens::kSpentText}, {1, screens::kGo, glm::vec4{1.0f}},
               {3, screens::kGo, glm::vec4{1.0f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diamonds);
    close();
    build();
    frames(1);
    // A new save starts with a gift of diamonds: spend down to the case's.
    Score& score = game().score();
    score.consumeDiamond(score.getTotalDiamonds() - c.diamonds);
    GameMenu& hud = game().gameMenu();
    game().mainMenu().disable();
    hud.enable();
    hud.enableContinueBox();
    frames(1);
    ASSERT_TRUE(hud.continueButton->shown());
    EXPECT_EQ(hud.continueButton->style.fill, c.fill);
    EXPECT_EQ(hud.continueButton->style.textColor, c.text);
  }
}

}  // namespace
}  // namespace hh
