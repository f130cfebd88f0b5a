/*
 * Gives widgets that the scene already holds their places and looks. Each screen's function hands
 * names, places and colours to a Styler, whose helpers fill in a Style and pass it to put, which
 * replaces the widget's layout and style whole; changes to a single field therefore come after the
 * helper's call. applyScreenLayout runs the screens' functions over one scene. ShopButtonLook then
 * works frame by frame: while the shop is shown it reads the price labels and the coin total and
 * sets the buy buttons' look again, over the one given by shopMenu.
 */
#include "scene/screen_layout.hpp"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene.hpp"
#include "screens/shop_menu.hpp"

namespace hh {

namespace {

// The palette: a night-blue glass for panels, warm orange for the button
// that moves the game on, blue for the others, red for leaving.
glm::vec4 rgb(unsigned hex, float alpha = 1.0f) {
  // Takes 0xRRGGBB and shifts each byte down to 0..255 before dividing: 0xff8a1f gives 255, 138
  // and 31, so about (1.0, 0.54, 0.12). Alpha is passed apart and is not part of hex.
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, alpha};
}
// The same blue as kGlass, less see-through. These colours are computed by a plain function at
// start-up, so code that runs in another file's static initialisers must not count on them.
const glm::vec4 kPanel = rgb(0x18203d, 0.9f);
const glm::vec4 kGlass = rgb(0x18203d, 0.62f);
const glm::vec4 kRim = rgb(0xffffff, 0.22f);
const glm::vec4 kGo = rgb(0xff8a1f);
const glm::vec4 kBlue = rgb(0x2d9cdb);
const glm::vec4 kRed = rgb(0xe8424b);
const glm::vec4 kGreen = rgb(0x2fbf71);
const glm::vec4 kGold = rgb(0xffc629);
const glm::vec4 kInk = rgb(0x10142a, 0.75f);
// Fill and text of a buy button whose price the coins do not cover.
const glm::vec4 kSpent = rgb(0x4a5170);
const glm::vec4 kSpentText = rgb(0xffffff, 0.55f);

// The height of the headings over the score and the shop's level labels.
constexpr float kCaptionHeight = 44.0f;

// Where a widget goes, in reference units: an offset from the anchor to the widget's centre, then
// its size. y grows upwards, so places under a top anchor are negative and those over a bottom
// anchor positive. The score pill at x 300 and 520 wide runs from 40 to 560 off the left edge.
struct Place {
  Anchor anchor;
  float x, y, w, h;
};

// Holds only a reference to the scene, which must outlive it; its methods are const because they
// change the scene's widgets, not the Styler.
class Styler {
 public:
  explicit Styler(Scene& scene) : scene_(scene) {}

  // Null when the scene has no widget of that name, so each caller tests the result before
  // touching the style.
  Widget* find(const char* name) const { return scene_.findWidget(name); }

  // Sets a widget's place and a starting style; returns it for more, or null.
  Widget* put(const char* name, Place p, Style style = {}) const {
    Widget* w = find(name);
    if (!w) return nullptr;
    w->layout = {p.anchor, {p.x, p.y}, {p.w, p.h}};
    // Set after the caller's style has come in, so an outline colour chosen by the caller would be
    // lost here. The outline's width is the caller's to choose.
    style.textOutline = kInk;
    w->style = style;
    return w;
  }

  // Sets the look alone: the words on a button are its own caption, given when the widget is made,
  // and survive this call.
  void button(const char* name, Place p, glm::vec4 fill, Shape shape, const char* icon, float textSize = 72.0f) const {
    Style s;
    s.shape = shape;
    s.fill = fill;
    s.edge = kRim;
    s.edgeWidth = 6.0f;
    s.font = Font::Display;
    s.textSize = textSize;
    s.icon = icon;
    put(name, p, s);
  }

  // With Shape::None the fill is fully transparent and the edge has no width, leaving the text
  // with its icon and caption. Any other shape gets the glass and a thin rim.
  void label(const char* name, Place p, float textSize, Shape shape = Shape::None, const char* icon = "",
             const char* caption = "", Font font = Font::Display) const {
    Style s;
    s.shape = shape;
    s.fill = shape == Shape::None ? glm::vec4{0.0f} : kGlass;
    s.edge = kRim;
    s.edgeWidth = shape == Shape::None ? 0.0f : 4.0f;
    s.font = font;
    s.textSize = textSize;
    s.icon = icon;
    s.caption = caption;
    s.textOutlineWidth = 5.0f;
    put(name, p, s);
  }

  void panel(const char* name, Place p, const char* title = "", glm::vec4 fill = kPanel) const {
    Style s;
    s.shape = Shape::Panel;
    s.fill = fill;
    s.edge = kRim;
    s.edgeWidth = 5.0f;
    s.cornerRadius = 44.0f;
    // A panel's title travels in the style's caption, unlike a button's words, so put replaces it
    // along with everything else.
    s.caption = title;
    s.font = Font::Display;
    s.textSize = 68.0f;
    put(name, p, s);
  }

  // The track is the same glass for each slider; the accent tells them apart, such as green for
  // gas and gold for a power's time.
  void slider(const char* name, Place p, glm::vec4 accent, const char* icon = "") const {
    Style s;
    s.fill = kGlass;
    s.accent = accent;
    s.icon = icon;
    put(name, p, s);
  }

  // An image: the picture it shows is its own sprite.
  void picture(const char* name, Place p) const { put(name, p); }

  // Does not go through put: it changes the backdrop, the outline colour and the main buttons and
  // leaves the rest of the canvas's style and layout alone. Null if the name is missing or belongs
  // to a widget that is not a Canvas.
  Canvas* canvas(const char* name, glm::vec4 backdrop, std::vector<std::string> mainButtons) const {
    auto* c = dynamic_cast<Canvas*>(find(name));
    if (!c) return nullptr;
    c->style.fill = backdrop;
    c->style.textOutline = kInk;
    c->mainButtons = std::move(mainButtons);
    return c;
  }

 private:
  Scene& scene_;
};

// Short names that keep each place in the tables below on one line.
constexpr Anchor TL = Anchor::TopLeft, T = Anchor::Top, TR = Anchor::TopRight, C = Anchor::Centre,
                 BL = Anchor::BottomLeft, B = Anchor::Bottom, BR = Anchor::BottomRight;

void mainMenu(const Styler& s) {
  if (Canvas* c = s.canvas("mainMenu", rgb(0x0b1024, 0.3f), {"startButton"})) {
    c->title = "HIGHWAY HOP";
    // The canvas's own layout places its title. It spans y -225 to -435, and the best score's pill
    // below starts at -510.
    c->layout = {T, {0.0f, -330.0f}, {960.0f, 210.0f}};
    c->style.font = Font::Display;
    c->style.textSize = 170.0f;
    c->style.textColor = kGold;
    c->style.textOutlineWidth = 10.0f;
  }
  s.label("highScoreValue", {T, 0, -575, 520, 130}, 80, Shape::Pill, "trophy", "BEST");
  s.button("startButton", {C, 0, -120, 640, 200}, kGo, Shape::Pill, "play", 100);
  s.button("shopButton", {C, 0, -370, 520, 150}, kBlue, Shape::Pill, "shop");
  s.button("soundButton", {BL, 130, 310, 150, 150}, kPanel, Shape::Circle, "soundon");
  s.button("musicButton", {BL, 310, 310, 150, 150}, kPanel, Shape::Circle, "musicon");
  s.button("quit", {BR, -130, 310, 150, 150}, kRed, Shape::Circle, "quit");
  // The box and its two buttons are each placed from the screen's centre, not from one another, so
  // moving the box means moving yes and no by the same amount.
  s.panel("quitbox", {C, 0, 40, 860, 400}, "Leave the road?");
  s.button("yes", {C, -200, -40, 320, 140}, kRed, Shape::Pill, "yes", 64);
  s.button("no", {C, 200, -40, 320, 140}, kGreen, Shape::Pill, "no", 64);
}

void hud(const Styler& s) {
  s.canvas("gameMenu", glm::vec4{0.0f}, {"continueButton"});
  s.label("scoreText", {TL, 300, -110, 520, 120}, 72, Shape::Pill);
  s.label("coinText", {TR, -230, -110, 380, 120}, 72, Shape::Pill, "coin");
  s.slider("gasMeter", {TL, 300, -245, 520, 80}, kGreen, "gas");
  // The power slots run leftwards from the right edge, under the coins.
  const char* slots[3][3] = {{"power1", "p1Image", "p1Slider"}, {"power2", "p2Image", "p2Slider"}, {"power3", "", ""}};
  for (int i = 0; i < 3; ++i) {
    // Gives x -100, -270 and -440: slots 150 wide with 20 between them.
    const float x = -100.0f - 170.0f * static_cast<float>(i);
    s.panel(slots[i][0], {TR, x, -300, 150, 170}, "", kGlass);
    // An empty name starts with the terminating zero, so the third slot, which has no picture or
    // slider, gets its panel only.
    if (*slots[i][1]) s.picture(slots[i][1], {TR, x, -278, 104, 104});
    if (*slots[i][2]) s.slider(slots[i][2], {TR, x, -357, 118, 26}, kGold);
  }
  s.button("pauseButton", {BR, -130, 330, 160, 160}, kPanel, Shape::Circle, "pause");
  s.picture("leftArrow", {C, -260, 0, 260, 260});
  s.picture("rightArrow", {C, 260, 0, 260, 260});
  s.picture("upArrow", {C, 0, 170, 260, 260});
  s.label("yourock", {C, 0, 420, 940, 200}, 130);
  // The comma makes both assignments one statement, so both stay under the null check.
  if (Widget* w = s.find("yourock")) w->style.textColor = kGold, w->style.textOutlineWidth = 9.0f;

  s.panel("continueBox", {C, 0, 80, 860, 760}, "CONTINUE?");
  s.label("diamondValue", {C, 0, 240, 380, 110}, 76, Shape::Pill, "diamond");
  s.button("continueButton", {C, 0, 40, 580, 170}, kGo, Shape::Pill, "play", 80);
  s.slider("continueSlider", {C, 0, -110, 640, 40}, kGo);
  s.label("totalDiamonds", {C, 0, -235, 300, 80}, 58, Shape::None, "diamond", "YOUR DIAMONDS", Font::Body);
  // Lies below the box, not in it: the box ends at 80 - 380 = -300 and this label starts at -400 +
  // 60 = -340.
  s.label("nodiamond", {C, 0, -400, 820, 120}, 50, Shape::Pill, "", "", Font::Body);
  if (Widget* w = s.find("nodiamond")) w->style.fill = kRed;
}

void pauseMenu(const Styler& s) {
  s.canvas("pauseMenu", rgb(0x0b1024, 0.55f), {"resumeButton", "playButton"});
  // Wider than the picture, so that its heading has room.
  s.picture("gameOverImage", {T, 0, -530, 860, 440});
  if (Widget* w = s.find("gameOverImage")) {
    w->style.caption = "GAME OVER";
    w->style.captionSize = 130.0f;
    w->style.textColor = rgb(0xff5a5f);
    w->style.textOutlineWidth = 9.0f;
  }
  s.label("pauseMenuScore", {C, 0, 60, 600, 150}, 96, Shape::Pill, "", "SCORE");
  if (Widget* w = s.find("pauseMenuScore")) w->style.captionSize = kCaptionHeight;
  // Shares its place with playButton below, so the two would cover each other if shown together.
  // Keep both places the same when moving one.
  s.button("resumeButton", {C, 0, -170, 600, 170}, kGo, Shape::Pill, "play", 80);
  s.button("playButton", {C, 0, -170, 600, 170}, kGo, Shape::Pill, "play", 80);
  s.button("homeButton", {C, 0, -380, 480, 150}, kBlue, Shape::Pill, "home");
  s.button("soundPauseButton", {C, -100, -590, 150, 150}, kPanel, Shape::Circle, "soundon");
  s.button("musicPauseButton", {C, 100, -590, 150, 150}, kPanel, Shape::Circle, "musicon");
}

void shopMenu(const Styler& s) {
  if (Canvas* c = s.canvas("shopMenu", rgb(0x0b1024, 0.78f), {})) {
    c->title = "SHOP";
    c->layout = {T, {0.0f, -150.0f}, {560.0f, 150.0f}};
    c->style.font = Font::Display;
    c->style.textSize = 130.0f;
    c->style.textColor = kGold;
    c->style.textOutlineWidth = 8.0f;
  }
  s.button("CloseButton", {TR, -110, -150, 140, 140}, kRed, Shape::Circle, "close");
  s.label("shopTotalCoin", {T, -230, -340, 400, 110}, 68, Shape::Pill, "coin");
  s.label("shopTotalDiamonds", {T, 230, -340, 400, 110}, 68, Shape::Pill, "diamond");
  // Per track: level label, price label, buy button, icon.
  const char* rows[3][4] = {{"gasLevel", "gasValue", "gasUpgrade", "gas"},
                            {"magnetLevel", "magnetValue", "magnetUpgrade", "magnet"},
                            {"rocketLevel", "rocketValue", "rocketUpgrade", "rocket"}};
  const char* titles[3] = {"GAS TANK", "MAGNET", "ROCKET"};
  for (int i = 0; i < 3; ++i) {
    // Rows at -640, -930 and -1220. Across, a row runs from -500 (level) to 490 (button), inside
    // the 540 either side of the middle.
    const float y = -640.0f - 290.0f * static_cast<float>(i);
    s.label(rows[i][0], {T, -330, y, 340, 120}, 68, Shape::Pill, rows[i][3], titles[i]);
    if (Widget* w = s.find(rows[i][0])) w->style.captionSize = kCaptionHeight;
    s.label(rows[i][1], {T, 50, y, 330, 120}, 64, Shape::Pill, "coin");
    // A starting look only; ShopButtonLook sets the fill and icon again once the shop is shown.
    s.button(rows[i][2], {T, 365, y, 250, 140}, kGo, Shape::Pill, "", 60);
  }
  s.panel("message", {B, 0, 360, 920, 150}, "", kRed);
  s.label("msgtext", {B, 0, 360, 860, 110}, 52, Shape::None, "", "", Font::Body);
}

void banner(const Styler& s) {
  Style st;
  st.textSize = 54.0f;
  s.put("banner", {B, 0, 75, 960, 150}, st);
}

// A price as the shop shows it, or none for "MAX".
std::optional<long> shownNumber(std::string_view text) {
  long n = 0;
  // from_chars stops at the first character that is no digit, hence the check on end: "150" gives
  // 150, while "MAX", an empty text, "4,000" and a number too large for long all give none.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

}  // namespace

void ShopButtonLook::frame() {
  // Does nothing until shop is set. Beyond that the shop's canvas, buttons and labels are used
  // unchecked, so they must have been filled in before the first frame.
  if (!shop || !shop->shopMenu->shown()) return;
  const struct {
    Button* button;
    Label* price;
  } rows[] = {{shop->gasUpgrade, shop->gasValue}, {shop->magnetUpgrade, shop->magnetValue},
              {shop->rocketUpgrade, shop->rocketValue}};
  for (const auto& row : rows) {
    Style& style = row.button->style;
    // The price's text decides, not the level, so whoever fills the label must write exactly
    // "MAX".
    const bool top = row.price->text == "MAX";
    row.price->style.icon = top ? "" : "coin";
    if (top) {
      row.button->caption.clear();
      style.icon = "yes";
      style.fill = kGreen;
      style.textColor = glm::vec4{1.0f};
      continue;
    }
    const std::optional<long> price = shownNumber(row.price->text);
    // A price that cannot be read counts as one the coins do not cover, and is not dereferenced.
    // Equal is enough: 150 coins cover a price of 150.
    const bool affordable = price && shop->coinTotal() >= *price;
    row.button->caption = "BUY";
    // Each branch sets the caption, icon, fill and text colour, so nothing of the other look, such
    // as the tick, stays behind when a row changes.
    style.icon.clear();
    style.fill = affordable ? kGo : kSpent;
    style.textColor = affordable ? glm::vec4{1.0f} : kSpentText;
  }
}

// The widgets must exist by now, since those made later keep their own look. The screens share no
// names, so their order is free. Running it again puts back the starting styles.
void applyScreenLayout(Scene& scene) {
  const Styler s(scene);
  mainMenu(s);
  hud(s);
  pauseMenu(s);
  shopMenu(s);
  banner(s);
}

}  // namespace hh
