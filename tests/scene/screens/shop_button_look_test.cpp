#include "scene/screens/shop_button_look.hpp"

#include <gtest/gtest.h>

#include "powers/power_up_manager.hpp"
#include "screens/main_menu.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

class ShopButtonLookTest : public test::GameFixture {
 protected:
  Button& button(const char* name) { return *dynamic_cast<Button*>(scene().findWidget(name)); }
  Label& label(const char* name) { return *dynamic_cast<Label*>(scene().findWidget(name)); }
};

// The buy buttons follow the shop's coin total: the gas level the player
// can just pay for looks like the rocket level out of reach once it is
// bought, and the magnet, at its top level, shows a tick and no price coin.
TEST_F(ShopButtonLookTest, BuyButtonsFollowTheCoinTotalAndTheTopLevel) {
  store().setInt("magnetLevel", 25);
  store().setInt("rocketLevel", 20);
  build();
  PowerUpManager& powers = game().powerUpManager();
  const int gasPrice = powers.getGasPrice();
  ASSERT_LT(gasPrice, powers.getRocketPrice());
  store().setInt("totalCoin", gasPrice);

  button("shopButton").click();
  frames(1);
  const Button& gas = button("gasUpgrade");
  const Button& rocket = button("rocketUpgrade");
  EXPECT_EQ(gas.caption, "BUY");
  EXPECT_EQ(rocket.caption, "BUY");
  EXPECT_NE(gas.style.fill, rocket.style.fill) << "the gas level is paid for exactly, the rocket's is not";
  EXPECT_EQ(button("magnetUpgrade").style.icon, "yes");
  EXPECT_TRUE(button("magnetUpgrade").caption.empty());
  EXPECT_TRUE(label("magnetValue").style.icon.empty());
  EXPECT_EQ(label("gasValue").style.icon, "coin");

  button("gasUpgrade").click();
  frames(120);  // the shown total counts down to what is left
  EXPECT_EQ(label("shopTotalCoin").text, "0");
  EXPECT_EQ(gas.style.fill, rocket.style.fill) << "no coins are left for the next gas level";
  EXPECT_EQ(gas.style.textColor, rocket.style.textColor);
}

// Just after a purchase the coin label still counts down from the old total,
// but the next level is judged on the coins left, and its button looks so:
// 1000 coins buy the first gas level for 500, and the 500 left are short of
// the next, while the label still shows 1000.
TEST_F(ShopButtonLookTest, JustAfterAPurchaseTheButtonFollowsTheCoinsLeftNotTheCountingLabel) {
  store().setInt("rocketLevel", 20);
  store().setInt("totalCoin", 1000);
  build();
  PowerUpManager& powers = game().powerUpManager();
  const Button& gas = button("gasUpgrade");
  const Button& rocket = button("rocketUpgrade");
  button("shopButton").click();
  frames(1);
  ASSERT_NE(gas.style.fill, rocket.style.fill);

  button("gasUpgrade").click();
  frames(1);
  const int left = store().getInt("totalCoin", -1);
  ASSERT_EQ(label("shopTotalCoin").text, "1000") << "the label counts from the old total";
  ASSERT_GT(powers.getGasPrice(), left);
  ASSERT_LE(powers.getGasPrice(), 1000);
  EXPECT_EQ(gas.style.fill, rocket.style.fill) << "the coins left do not cover the next gas level";
  EXPECT_EQ(gas.style.textColor, rocket.style.textColor);
}

}  // namespace
}  // namespace hh
