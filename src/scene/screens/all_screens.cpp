#include "scene/screens/all_screens.hpp"

#include <algorithm>

#include "scene/screens/hud.hpp"
#include "scene/screens/main_menu.hpp"
#include "scene/screens/pause.hpp"
#include "scene/screens/shop.hpp"

namespace hh::screens {

namespace {

// In the order made and drawn.
std::vector<const Screen*> made() {
  return {&main_menu::screen(), &shop::screen(), &hud::screen(), &pause::screen()};
}

}  // namespace

void buildScreens(const Receivers& to) {
  for (const Screen* screen : made()) build(*screen, to);
}

Banner& buildBanner(Scene& scene) {
  const std::string name(kBanner);
  Banner& banner = scene.addWidget<Banner>(name, scene.create(name));
  banner.layout = {B, {0, 75}, {960, 150}};
  // A wide window's bottom edge is road from side to side in the menu's view
  // and across its middle in a run's, and its top is sky above the far road:
  // there the banner keeps to a strip at the top.
  banner.wideLayout = {T, {0, -55}, {728, 90}};
  Style look;
  look.textSize = 54.0f;
  look.textOutline = kInk;
  banner.style = look;
  return banner;
}

const std::vector<std::string_view>& buttonNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const Screen* screen : made())
      for (const Row& row : screen->rows)
        if (row.kind.of == Kind::Of::Button) out.push_back(row.name);
    return out;
  }();
  return names;
}

bool isButtonName(std::string_view name) {
  const std::vector<std::string_view>& names = buttonNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool press(Scene& scene, std::string_view name) {
  auto* button = dynamic_cast<Button*>(scene.findWidget(name));
  if (!button) return false;
  scene.input().tapButton(button->name());
  return button->usable();
}

const std::vector<ScreenFields>& screenFields() {
  static const std::vector<ScreenFields> fields = [] {
    std::vector<ScreenFields> out;
    for (const Screen* screen : {&main_menu::screen(), &hud::screen(), &pause::screen(), &shop::screen()}) {
      ScreenFields s{screen->component, screen->rows.front().name, {}};
      for (const Row& row : screen->rows)
        if (row.trace.shows != Shows::Nothing)
          s.fields.push_back({row.trace.field.empty() ? row.name : row.trace.field, row.name, row.trace.shows});
      out.push_back(std::move(s));
    }
    return out;
  }();
  return fields;
}

}  // namespace hh::screens
