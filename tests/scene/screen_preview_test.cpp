#include "scene/screen_preview.hpp"

#include <gtest/gtest.h>

#include "screens/game_menu.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

using ScreenPreviewTest = test::GameFixture;

// A preview shows the scene's own widgets and nothing of its own: a widget
// it made would hide that the game lacks one, as a picture it set once hid
// that the real game-over screen had none.
TEST_F(ScreenPreviewTest, APreviewAddsNoWidgetAndEachArrowKeepsItsOneAnimator) {
  for (const std::string& screen : previewScreens()) {
    SCOPED_TRACE(screen);
    build();
    const std::size_t widgets = scene().widgets().size();
    previewScreen(game(), screen);
    EXPECT_EQ(scene().widgets().size(), widgets);
    const GameMenu& hud = game().gameMenu();
    for (const Image* arrow : {hud.leftArrow, hud.rightArrow, hud.upArrow}) {
      int animators = 0;
      for (const auto& w : scene().widgets()) {
        const ObjectId on = w->object();
        if (dynamic_cast<const Animator*>(w.get()) && (on == arrow->object() || scene().parentOf(on) == arrow->object()))
          ++animators;
      }
      EXPECT_EQ(animators, 1) << arrow->name();
    }
  }
}

}  // namespace
}  // namespace hh
