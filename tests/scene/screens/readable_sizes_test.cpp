#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/layout.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

// The reference layout is a 1080 x 1920 phone at three pixels a
// density-independent pixel (dp): the 360 x 640 dp phone that touch
// guidelines measure against.
constexpr float kReferencePixelsADp = 3.0f;
// A finger needs a target 48 dp across both ways, whatever the picture on it.
constexpr float kLeastTarget = 48.0f;
// The smallest text a phone's own type scale sets for reading (captions,
// small labels): 12 sp, one dp each at the default text size.
constexpr float kLeastText = 12.0f;

const glm::vec2 kSmallPhone{360.0f, 640.0f};

// Every widget the screens' tables make, on the real scene.
class ReadableSizesTest : public test::GameFixture {
 protected:
  void SetUp() override { build(); }
  std::vector<const Widget*> widgets() {
    std::vector<const Widget*> out;
    for (const auto& w : scene().widgets()) out.push_back(w.get());
    return out;
  }
};

TEST_F(ReadableSizesTest, EveryButtonIsAFingersTargetAtTheReferenceLayout) {
  scene().screen = {ui::kReference, {}};
  int buttons = 0;
  for (const Widget* w : widgets()) {
    if (!dynamic_cast<const Button*>(w)) continue;
    ++buttons;
    const glm::vec2 dp = ui::boxOf(*w, scene().screen).size() / kReferencePixelsADp;
    EXPECT_GE(dp.x, kLeastTarget) << w->name() << " is " << dp.x << " dp wide";
    EXPECT_GE(dp.y, kLeastTarget) << w->name() << " is " << dp.y << " dp high";
  }
  EXPECT_GT(buttons, 0);
}

// Each text's size as laid out on a 360 x 640 phone, where one pixel is one
// dp: a label's text, a button's caption, a screen's title, a heading over a
// widget or a panel's title, and the banner's text.
TEST_F(ReadableSizesTest, EveryTextIsAtLeastTheSmallestReadingSizeOnASmallPhone) {
  scene().screen = {kSmallPhone, {}};
  struct Text {
    std::string what;
    float em;
  };
  std::vector<Text> texts;
  for (const Widget* w : widgets()) {
    const float scale = ui::frameOf(scene().screen, w->canvas()).scale;
    const Style& st = w->style;
    const auto* button = dynamic_cast<const Button*>(w);
    const auto* canvas = dynamic_cast<const Canvas*>(w);
    if (dynamic_cast<const Label*>(w) || dynamic_cast<const Banner*>(w) || (button && !button->caption.empty()) ||
        (canvas && !canvas->title.empty()))
      texts.push_back({w->name(), st.textSize * scale});
    if (!st.caption.empty()) {
      // A panel's title is set in its text's size, anything else's heading in the caption's.
      const bool panel = typeid(*w) == typeid(Widget);
      texts.push_back({w->name() + "'s heading", (panel ? st.textSize : st.captionSize) * scale});
    }
  }
  EXPECT_GT(texts.size(), 10u);
  for (const Text& t : texts) EXPECT_GE(t.em, kLeastText) << t.what << " is " << t.em << " dp";
}

}  // namespace
}  // namespace hh
