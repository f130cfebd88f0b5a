/*
 * Creates the widgets of the four menu screens in a scene and hands each menu component pointers
 * to its own. A ScreenBuilder makes one screen: its constructor creates the canvas and the object
 * under it, and its helpers go through widget, which creates a child object and then the widget on
 * it. The names given here are what ties the parts together: the screens' layout, press and the
 * table in screenFields all refer to widgets by name, so a renamed widget must be renamed there
 * too.
 */
#include "scene/screen_widgets.hpp"

#include <algorithm>

#include "economy/score.hpp"
#include "screens/game_menu.hpp"
#include "screens/main_menu.hpp"
#include "screens/pause_menu.hpp"
#include "screens/shop_menu.hpp"

namespace hh {

namespace {

// Rough places on a portrait screen, in fractions with (0, 0) at the bottom
// left; the screens' layout gives the final ones.
class ScreenBuilder {
 public:
  // The root object and its canvas widget share one name. root_ must exist before the canvas is
  // added to it, which the order of the members below ensures.
  ScreenBuilder(Scene& scene, const char* canvasName) : scene_(scene), root_(scene.create(canvasName)) {
    canvas = &scene.addWidget<Canvas>(canvasName, root_);
    // A rect is a centre and a size, so this one covers the whole screen.
    canvas->rect = {{0.5f, 0.5f}, {1.0f, 1.0f}};
  }

  // A scene object of its own under parent (the canvas's object by default).
  GameObject object(const char* name, GameObject parent = {}) {
    GameObject o = scene_.create(name);
    o.setParent(parent ? parent : root_);
    return o;
  }
  template <class W, class... Args>
  W& widget(const char* name, Rect rect, GameObject parent = {}, Args&&... args) {
    // The object is made first, under the same name, and the widget put on it. Further arguments
    // go to the widget's constructor, as label does with rich. The menus keep pointers to what is
    // returned long after the builder is gone, so the scene must not move its widgets.
    W& w = scene_.addWidget<W>(name, object(name, parent), std::forward<Args>(args)...);
    w.rect = rect;
    return w;
  }
  // A button shows its caption beside the picture its screen's look gives
  // it; an icon-only button has no caption.
  Button* button(const char* name, const char* caption, Rect rect, GameObject parent = {}) {
    Button& b = widget<Button>(name, rect, parent);
    b.caption = caption;
    return &b;
  }
  Label* label(const char* name, std::string text, Rect rect, GameObject parent = {}, bool rich = false) {
    Label& l = widget<Label>(name, rect, parent, rich);
    l.text = std::move(text);
    return &l;
  }
  Slider* slider(const char* name, float top, Rect rect, GameObject parent = {}) {
    Slider& s = widget<Slider>(name, rect, parent);
    // Sets the value at which the bar is full. With 1 the slider takes fractions, so 0.35 is about
    // a third; the gas meter counts in the score's own units instead.
    s.maxValue = top;
    return &s;
  }
  // A scene object that groups others, with a plain widget for its place.
  GameObject box(const char* name, Rect rect, GameObject parent = {}) {
    Widget& w = widget<Widget>(name, rect, parent);
    // widget returns the widget, so its object is looked up again from the id: menus switch a
    // group on and off, and give it children, through the object.
    return scene_.object(w.object());
  }
  // An image showing the named picture; a power slot's has none until the
  // HUD gives it the running power's.
  Image* image(const char* name, const char* picture, Rect rect, GameObject parent = {}) {
    Image& i = widget<Image>(name, rect, parent);
    i.sprite = {picture};
    return &i;
  }
  // A tutorial arrow: its image, showing the picture of its name, and the
  // controller of its clips on a child.
  Image* arrow(const char* name, const char* animatorName, Rect rect) {
    Image* i = image(name, name, rect);
    // The animator sits on a child object with a name of its own, so that looking up the arrow's
    // name finds the image and not the animator.
    Animator& a = scene_.addWidget<Animator>(animatorName, object(animatorName, scene_.object(i->object())));
    a.rect = rect;
    // Starts the arrow on clip 0, so that the parameter has a value before a clip is chosen.
    a.parameters["clipno"] = 0;
    return i;
  }

  // Belongs to the scene. The build functions copy the pointer into their menu, and it stays good
  // after the builder has gone.
  Canvas* canvas;

 private:
  // Declared before root_ so that the two are set in the order the constructor lists them.
  Scene& scene_;
  GameObject root_;
};

// The quit box's two buttons are children of its object, so they belong to the group that the menu
// keeps as quitbox.
void buildMainMenu(Scene& scene, MainMenu& m) {
  ScreenBuilder b(scene, "mainMenu");
  m.mainMenu = b.canvas;
  m.highScoreValue = b.label("highScoreValue", "0", {{0.5f, 0.68f}, {0.5f, 0.05f}}, {}, true);
  m.startButton = b.button("startButton", "PLAY", {{0.5f, 0.45f}, {0.5f, 0.09f}});
  m.shopButton = b.button("shopButton", "SHOP", {{0.5f, 0.33f}, {0.4f, 0.07f}});
  // No pointer is kept for this button or the music one, so code that needs them has to find them
  // by name.
  b.button("soundButton", "", {{0.2f, 0.10f}, {0.12f, 0.07f}});
  b.button("musicButton", "", {{0.35f, 0.10f}, {0.12f, 0.07f}});
  m.quit = b.button("quit", "", {{0.8f, 0.10f}, {0.12f, 0.07f}});
  m.quitbox = b.box("quitbox", {{0.5f, 0.5f}, {0.7f, 0.25f}});
  m.yes = b.button("yes", "QUIT", {{0.35f, 0.45f}, {0.2f, 0.06f}}, m.quitbox);
  m.no = b.button("no", "STAY", {{0.65f, 0.45f}, {0.2f, 0.06f}}, m.quitbox);
}

void buildShop(Scene& scene, ShopMenu& s) {
  ScreenBuilder b(scene, "shopMenu");
  s.shopMenu = b.canvas;
  s.CloseButton = b.button("CloseButton", "", {{0.9f, 0.95f}, {0.1f, 0.06f}});
  // The widget's name differs from the field's here and on the next line. The HUD's continue box
  // already has a widget called totalDiamonds, and a lookup by name could not tell the two apart.
  s.totalCoin = b.label("shopTotalCoin", "0", {{0.3f, 0.88f}, {0.3f, 0.05f}});
  s.totalDiamonds = b.label("shopTotalDiamonds", "0", {{0.7f, 0.88f}, {0.3f, 0.05f}});
  // Makes one track's row at height y. The last three parameters are references to the menu's own
  // pointers, so the call itself fills them in; the order of the arguments matters, as two of them
  // are labels.
  auto row = [&](float y, const char* button, const char* level, const char* value, Button*& up, Label*& lv,
                 Label*& val) {
    // Sample texts, as for the other labels here: they hold until the shop writes the real levels
    // and prices.
    lv = b.label(level, "1/25", {{0.5f, y}, {0.15f, 0.05f}});
    val = b.label(value, "0", {{0.68f, y}, {0.15f, 0.05f}});
    up = b.button(button, "BUY", {{0.87f, y}, {0.18f, 0.06f}});
  };
  row(0.70f, "gasUpgrade", "gasLevel", "gasValue", s.gasUpgrade, s.gasLevel, s.gasValue);
  row(0.55f, "magnetUpgrade", "magnetLevel", "magnetValue", s.magnetUpgrade, s.magnetLevel, s.magnetValue);
  row(0.40f, "rocketUpgrade", "rocketLevel", "rocketValue", s.rocketUpgrade, s.rocketLevel, s.rocketValue);
  s.message = b.box("message", {{0.5f, 0.25f}, {0.8f, 0.08f}});
  // A child of the message's box, so the text belongs to the group that is switched on to show it.
  s.msgtext = b.label("msgtext", "", {{0.5f, 0.25f}, {0.75f, 0.05f}}, s.message, true);
}

void buildHud(Scene& scene, GameMenu& g) {
  ScreenBuilder b(scene, "gameMenu");
  g.gameMenu = b.canvas;
  g.scoreText = b.label("scoreText", "0000000000", {{0.75f, 0.95f}, {0.4f, 0.04f}});
  g.coinText = b.label("coinText", "000000", {{0.75f, 0.90f}, {0.3f, 0.04f}});
  // The meter is full at a full tank, so it can be given the amount of gas as it is, with no
  // scaling.
  g.gasMeter = b.slider("gasMeter", static_cast<float>(Score::FULLGAS), {{0.25f, 0.95f}, {0.35f, 0.02f}});
  g.pauseButton = b.button("pauseButton", "", {{0.9f, 0.08f}, {0.12f, 0.07f}});
  // Makes one power slot: a box with, if asked for, a picture and a time bar as its children. img
  // and sl are the addresses of the menu's pointers to fill; null for either leaves that widget
  // out, and its name is then not read.
  auto slot = [&](const char* name, const char* imageName, const char* sliderName, float x, Image** img,
                  Slider** sl) {
    GameObject o = b.box(name, {{x, 0.86f}, {0.12f, 0.07f}});
    if (img) *img = b.image(imageName, "", {{x, 0.87f}, {0.08f, 0.045f}}, o);
    if (sl) *sl = b.slider(sliderName, 1.0f, {{x, 0.835f}, {0.11f, 0.012f}}, o);
    return o;
  };
  g.power1 = slot("power1", "p1Image", "p1Slider", 0.12f, &g.p1Image, &g.p1Slider);
  g.power2 = slot("power2", "p2Image", "p2Slider", 0.26f, &g.p2Image, &g.p2Slider);
  // The third slot is a bare box, with neither picture nor bar. The layout's table of slots has
  // empty names in the same two places.
  g.power3 = slot("power3", nullptr, nullptr, 0.40f, nullptr, nullptr);
  g.leftArrow = b.arrow("leftArrow", "leftArrowClip", {{0.25f, 0.3f}, {0.2f, 0.1f}});
  g.rightArrow = b.arrow("rightArrow", "rightArrowClip", {{0.75f, 0.3f}, {0.2f, 0.1f}});
  g.upArrow = b.arrow("upArrow", "upArrowClip", {{0.5f, 0.35f}, {0.1f, 0.2f}});
  g.yourock = b.label("yourock", "You Rock!", {{0.5f, 0.6f}, {0.6f, 0.08f}}, {}, true);
  // What follows with continueBox as its parent goes with the box. The box has to be made first,
  // since its object is handed to each of them.
  g.continueBox = b.box("continueBox", {{0.5f, 0.5f}, {0.7f, 0.3f}});
  g.continueButton = b.button("continueButton", "CONTINUE", {{0.5f, 0.45f}, {0.4f, 0.07f}}, g.continueBox);
  g.continueSlider = b.slider("continueSlider", 1.0f, {{0.5f, 0.58f}, {0.6f, 0.02f}}, g.continueBox);
  g.diamondValue = b.label("diamondValue", "1", {{0.5f, 0.52f}, {0.2f, 0.04f}}, g.continueBox, true);
  g.totalDiamonds = b.label("totalDiamonds", "0", {{0.5f, 0.62f}, {0.3f, 0.04f}}, g.continueBox, true);
  // Made under the canvas and not under the continue box, so it is switched on its own.
  Label* nodiamond = b.label("nodiamond", "Not enough diamonds!", {{0.5f, 0.38f}, {0.6f, 0.05f}});
  // The menu keeps the object instead of the label: it needs to turn the notice on and off, and
  // the text stays as written here.
  g.nodiamond = scene.object(nodiamond->object());
}

// Serves both a paused run and a finished one, so it holds the widgets of both; the menu chooses
// which are shown.
void buildPause(Scene& scene, PauseMenu& p) {
  ScreenBuilder b(scene, "pauseMenu");
  p.pauseMenu = b.canvas;
  p.gameOverImage = b.image("gameOverImage", "gameover", {{0.5f, 0.75f}, {0.6f, 0.15f}});
  p.pauseMenuScore = b.label("pauseMenuScore", "0", {{0.5f, 0.6f}, {0.5f, 0.06f}});
  p.resumeButton = b.button("resumeButton", "RESUME", {{0.5f, 0.45f}, {0.4f, 0.08f}});
  // In the same place as RESUME: the one continues a paused run, the other follows a game over.
  p.playButton = b.button("playButton", "NEW GAME", {{0.5f, 0.45f}, {0.4f, 0.08f}});
  p.homeButton = b.button("homeButton", "HOME", {{0.5f, 0.33f}, {0.3f, 0.07f}});
  p.soundPauseButton = b.button("soundPauseButton", "", {{0.4f, 0.2f}, {0.12f, 0.07f}});
  p.musicPauseButton = b.button("musicPauseButton", "", {{0.6f, 0.2f}, {0.12f, 0.07f}});
}

}  // namespace

// Call it once for a scene, before applyScreenLayout and before anything uses the menus' pointers:
// a second call would add another set of widgets under the same names and point the menus at
// those. The screens do not depend on one another, so their order here is free.
void buildScreenWidgets(Scene& scene, MainMenu& mainMenu, ShopMenu& shopMenu, GameMenu& gameMenu,
                        PauseMenu& pauseMenu) {
  buildMainMenu(scene, mainMenu);
  buildShop(scene, shopMenu);
  buildHud(scene, gameMenu);
  buildPause(scene, pauseMenu);
}

// Taps a button by name, as a player would. The tap is handed to the scene's input even when the
// button cannot be used at the moment; the result tells whether it could. False also stands for a
// name that is missing or is not a button's, and then no tap is made.
bool press(Scene& scene, std::string_view name) {
  auto* button = dynamic_cast<Button*>(scene.findWidget(name));
  if (!button) return false;
  scene.input().tapButton(button->name());
  return button->usable();
}

// Lists, for each menu component, its canvas and then its fields: the field's name, the name of
// the widget behind it, and what about that widget is of interest. Most pairs are equal, but the
// shop's totalCoin is the widget shopTotalCoin. They are plain strings, so the compiler will not
// notice one that no longer matches a builder above.
const std::vector<ScreenFields>& screenFields() {
  using K = ScreenField::Kind;
  // Built on the first call and kept for the rest of the program, so callers may hold on to the
  // reference.
  static const std::vector<ScreenFields> fields{
      {"MainMenu",
       "mainMenu",
       {{"startButton", "startButton", K::Shown},
        {"shopButton", "shopButton", K::Shown},
        {"highScoreValue", "highScoreValue", K::Text},
        {"quit", "quit", K::Shown},
        {"quitbox", "quitbox", K::Shown},
        {"yes", "yes", K::Shown},
        {"no", "no", K::Shown}}},
      {"GameMenu",
       "gameMenu",
       {{"pauseButton", "pauseButton", K::Shown},
        {"scoreText", "scoreText", K::Text},
        {"coinText", "coinText", K::Text},
        {"gasMeter", "gasMeter", K::Value},
        {"power1", "power1", K::Shown},
        {"power2", "power2", K::Shown},
        {"power3", "power3", K::Shown},
        {"leftArrow", "leftArrow", K::Arrow},
        {"rightArrow", "rightArrow", K::Arrow},
        {"upArrow", "upArrow", K::Arrow},
        {"yourock", "yourock", K::Shown},
        {"continueBox", "continueBox", K::Shown},
        {"continueButton", "continueButton", K::Shown},
        {"continueSlider", "continueSlider", K::Value},
        {"diamondValue", "diamondValue", K::Text},
        {"totalDiamonds", "totalDiamonds", K::Text},
        {"nodiamond", "nodiamond", K::Shown}}},
      {"PauseMenu",
       "pauseMenu",
       {{"resumeButton", "resumeButton", K::Shown},
        {"homeButton", "homeButton", K::Shown},
        {"playButton", "playButton", K::Shown},
        {"soundPauseButton", "soundPauseButton", K::Shown},
        {"musicPauseButton", "musicPauseButton", K::Shown},
        {"pauseMenuScore", "pauseMenuScore", K::Text},
        {"gameOverImage", "gameOverImage", K::Shown}}},
      {"ShopMenu",
       "shopMenu",
       {{"CloseButton", "CloseButton", K::Shown},
        {"totalCoin", "shopTotalCoin", K::Text},
        {"totalDiamonds", "shopTotalDiamonds", K::Text},
        {"gasUpgrade", "gasUpgrade", K::Shown},
        {"gasLevel", "gasLevel", K::Text},
        {"gasValue", "gasValue", K::Text},
        {"magnetUpgrade", "magnetUpgrade", K::Shown},
        {"magnetLevel", "magnetLevel", K::Text},
        {"magnetValue", "magnetValue", K::Text},
        {"rocketUpgrade", "rocketUpgrade", K::Shown},
        {"rocketLevel", "rocketLevel", K::Text},
        {"rocketValue", "rocketValue", K::Text},
        {"message", "message", K::Shown},
        {"msgtext", "msgtext", K::Text}}},
  };
  return fields;
}

}  // namespace hh
