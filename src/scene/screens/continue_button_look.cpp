/*
 * Reads the HUD's two diamond labels back as numbers each frame and recolours the continue button
 * by the comparison.
 */
#include "scene/screens/continue_button_look.hpp"

#include <charconv>
#include <string_view>

#include "scene/screens/kit.hpp"
#include "screens/game_menu.hpp"

namespace hh {

namespace {

// Leading zeros are skipped, and text that starts with no number gives nought.
long shownNumber(std::string_view text) {
  long n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

}  // namespace

void ContinueButtonLook::frame() {
  if (!hud || !hud->continueButton->shown()) return;
  // An exact match counts as covered: 1 held against a price of 1.
  const bool covered = shownNumber(hud->totalDiamonds->text) >= shownNumber(hud->diamondValue->text);
  Style& style = hud->continueButton->style;
  style.fill = covered ? screens::kGo : screens::kSpent;
  style.textColor = covered ? glm::vec4{1.0f} : screens::kSpentText;
}

}  // namespace hh
