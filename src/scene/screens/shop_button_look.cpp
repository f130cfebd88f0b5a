/*
 * Repaints the shop's three buy buttons and their price icons on each frame the shop is shown. It
 * works from the price labels' text: "MAX" gives the finished look, and a number is read back and
 * compared with the coin total. Nothing is remembered between frames, so each pass sets every
 * property it may have changed before.
 */
#include "scene/screens/shop_button_look.hpp"

#include <charconv>
#include <optional>
#include <string_view>

#include "scene/screens/kit.hpp"
#include "screens/shop_menu.hpp"

namespace hh {

namespace {

// A price as the shop shows it, or none for "MAX".
std::optional<long> shownNumber(std::string_view text) {
  long n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be one number: "250" gives 250, while "25x" or an empty text gives none,
  // which frame() paints as not affordable.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

}  // namespace

void ShopButtonLook::frame() {
  if (!shop || !shop->shopMenu->shown()) return;
  const struct {
    Button* button;
    Label* price;
  } rows[] = {{shop->gasUpgrade, shop->gasValue}, {shop->magnetUpgrade, shop->magnetValue},
              {shop->rocketUpgrade, shop->rocketValue}};
  for (const auto& row : rows) {
    Style& style = row.button->style;
    const bool top = row.price->text == "MAX";
    row.price->style.icon = top ? "" : "coin";
    if (top) {
      row.button->caption.clear();
      style.icon = "yes";
      style.fill = screens::kGreen;
      style.textColor = glm::vec4{1.0f};
      continue;
    }
    const std::optional<long> price = shownNumber(row.price->text);
    // A total equal to the price is enough: 250 coins cover a price of 250.
    const bool affordable = price && shop->coinTotal() >= *price;
    // The caption is set again here because the "MAX" branch clears it.
    row.button->caption = "BUY";
    style.icon.clear();
    style.fill = affordable ? screens::kGo : screens::kSpent;
    style.textColor = affordable ? glm::vec4{1.0f} : screens::kSpentText;
  }
}

}  // namespace hh
