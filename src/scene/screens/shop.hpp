/*
 * Describes the shop as data: one table gives each widget its name, starting content, place, look
 * and the ShopMenu member it is tied to, and a second table gives the places for a wide window.
 * Both tables refer to a widget by the same name constant, so a widget added to or renamed in one
 * has to be followed up in the other. screen() builds the whole description once and hands out
 * that same object afterwards. The three tracks take their places partly from trackY() and
 * trackX(), which keep the rows, or the columns, evenly spaced.
 */
#pragma once
#include <string_view>

#include "scene/screens/kit.hpp"
#include "screens/shop_menu.hpp"

// The shop: the saved totals, a row for each of the gas, magnet and rocket
// tracks (its level, the next level's price, the button that buys it), and
// the message for a purchase it refuses.
namespace hh::screens::shop {

// These names are views of string literals, which last as long as the program, so a view taken
// from here stays valid however long it is kept.
inline constexpr std::string_view kCanvas = "shopMenu";
inline constexpr std::string_view kCloseButton = "CloseButton";
// This name and the next are not spelled like the ShopMenu members they go with, totalCoin and
// totalDiamonds, so their table entries give those spellings beside Shows::Text.
inline constexpr std::string_view kTotalCoin = "shopTotalCoin";
inline constexpr std::string_view kTotalDiamonds = "shopTotalDiamonds";
// A track needs three names, for its buy button, its level and its price; each of them has an
// entry in both tables.
inline constexpr std::string_view kGasUpgrade = "gasUpgrade";
inline constexpr std::string_view kGasLevel = "gasLevel";
inline constexpr std::string_view kGasValue = "gasValue";
inline constexpr std::string_view kMagnetUpgrade = "magnetUpgrade";
inline constexpr std::string_view kMagnetLevel = "magnetLevel";
inline constexpr std::string_view kMagnetValue = "magnetValue";
inline constexpr std::string_view kRocketUpgrade = "rocketUpgrade";
inline constexpr std::string_view kRocketLevel = "rocketLevel";
inline constexpr std::string_view kRocketValue = "rocketValue";
// The message's text names this box as its parent, yet repeats the box's anchor and offset in both
// tables (360 up from the bottom, or 85 in a wide window). Move the two together, or the text
// leaves its box.
inline constexpr std::string_view kMessage = "message";
inline constexpr std::string_view kMsgtext = "msgtext";

// The tracks' rows run down the screen; in a wide window their columns run
// across it.
constexpr float trackY(int track) { return -640.0f - 290.0f * static_cast<float>(track); }
// Tracks count from 0, so 0, 1 and 2 give -560, 0 and 560 here, and -640, -930 and -1220 in
// trackY(). The widest part of a column is 340, which leaves 220 free between neighbours.
constexpr float trackX(int track) { return -560.0f + 560.0f * static_cast<float>(track); }

inline const Screen& screen() {
  // Built on the first call, and the language makes that happen once even if threads race to it.
  // The entries are positional, so an empty {} holds the place of something left out, such as the
  // parent, and can't be dropped.
  static const Screen s{
      "ShopMenu",
      {},
      {
          {kCanvas, canvas("SHOP"), {}, {T, {0, -150}, {560, 150}},
           canvasLook(night(0.78f)).text(Font::Display, 130).lettering(kGold, 8), {Shows::Shown, "shown"},
           give<&ShopMenu::shopMenu>},
          {kCloseButton, button(), {}, {TR, {-110, -150}, {144, 144}}, buttonLook(kRed, Shape::Circle, "close"),
           Shows::Shown, give<&ShopMenu::CloseButton>},
          {kTotalCoin, label("0"), {}, {T, {-230, -340}, {400, 110}}, labelLook(68, Shape::Pill, "coin"),
           {Shows::Text, "totalCoin"}, give<&ShopMenu::totalCoin>},
          {kTotalDiamonds, label("0"), {}, {T, {230, -340}, {400, 110}}, labelLook(68, Shape::Pill, "diamond"),
           {Shows::Text, "totalDiamonds"}, give<&ShopMenu::totalDiamonds>},

          {kGasUpgrade, button("BUY"), {}, {T, {365, trackY(0)}, {250, 144}}, buttonLook(kGo, Shape::Pill, {}, 60),
           Shows::Shown, give<&ShopMenu::gasUpgrade>},
          {kGasLevel, label("1/25"), {}, {T, {-330, trackY(0)}, {340, 120}},
           labelLook(68, Shape::Pill, "gas").heading("GAS TANK", kCaptionHeight), Shows::Text, give<&ShopMenu::gasLevel>},
          {kGasValue, label("0"), {}, {T, {50, trackY(0)}, {330, 120}}, labelLook(64, Shape::Pill, "coin"),
           Shows::Text, give<&ShopMenu::gasValue>},

          {kMagnetUpgrade, button("BUY"), {}, {T, {365, trackY(1)}, {250, 144}},
           buttonLook(kGo, Shape::Pill, {}, 60), Shows::Shown, give<&ShopMenu::magnetUpgrade>},
          {kMagnetLevel, label("1/25"), {}, {T, {-330, trackY(1)}, {340, 120}},
           labelLook(68, Shape::Pill, "magnet").heading("MAGNET", kCaptionHeight), Shows::Text, give<&ShopMenu::magnetLevel>},
          {kMagnetValue, label("0"), {}, {T, {50, trackY(1)}, {330, 120}}, labelLook(64, Shape::Pill, "coin"),
           Shows::Text, give<&ShopMenu::magnetValue>},

          {kRocketUpgrade, button("BUY"), {}, {T, {365, trackY(2)}, {250, 144}},
           buttonLook(kGo, Shape::Pill, {}, 60), Shows::Shown, give<&ShopMenu::rocketUpgrade>},
          {kRocketLevel, label("1/25"), {}, {T, {-330, trackY(2)}, {340, 120}},
           labelLook(68, Shape::Pill, "rocket").heading("ROCKET", kCaptionHeight), Shows::Text, give<&ShopMenu::rocketLevel>},
          {kRocketValue, label("0"), {}, {T, {50, trackY(2)}, {330, 120}}, labelLook(64, Shape::Pill, "coin"),
           Shows::Text, give<&ShopMenu::rocketValue>},

          {kMessage, box(), {}, {B, {0, 360}, {920, 150}}, panelLook({}, kRed), Shows::Shown,
           give<&ShopMenu::message>},
          {kMsgtext, richLabel(""), kMessage, {B, {0, 360}, {860, 110}}, labelLook(52, Shape::None, {}, Font::Body),
           Shows::Text, give<&ShopMenu::msgtext>},
      },
      {},
      // In a wide window the tracks stand side by side, each a column of its
      // level, its price and its button.
      {
          {kCanvas, {T, {0, -185}, {560, 130}}},
          {kCloseButton, {TR, {-110, -110}, {144, 144}}},
          {kTotalCoin, {T, {-230, -330}, {400, 110}}},
          {kTotalDiamonds, {T, {230, -330}, {400, 110}}},
          {kGasLevel, {T, {trackX(0), -520}, {340, 120}}},
          {kGasValue, {T, {trackX(0), -680}, {330, 120}}},
          {kGasUpgrade, {T, {trackX(0), -840}, {250, 144}}},
          {kMagnetLevel, {T, {trackX(1), -520}, {340, 120}}},
          {kMagnetValue, {T, {trackX(1), -680}, {330, 120}}},
          {kMagnetUpgrade, {T, {trackX(1), -840}, {250, 144}}},
          {kRocketLevel, {T, {trackX(2), -520}, {340, 120}}},
          {kRocketValue, {T, {trackX(2), -680}, {330, 120}}},
          {kRocketUpgrade, {T, {trackX(2), -840}, {250, 144}}},
          {kMessage, {B, {0, 85}, {920, 130}}},
          {kMsgtext, {B, {0, 85}, {860, 100}}},
      }};
  return s;
}

}  // namespace hh::screens::shop
