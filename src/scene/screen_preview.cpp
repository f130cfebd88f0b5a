#include "scene/screen_preview.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fmt/ranges.h>
#include <stdexcept>

#include "platform/scene.hpp"
#include "scene/game_scene.hpp"

namespace hh {

namespace {

class StandIns {
 public:
  explicit StandIns(Scene& scene) : scene_(scene) {}

  GameObject canvas(const char* name) {
    if (Widget* w = scene_.findWidget(name)) return scene_.object(w->object());
    GameObject o = scene_.create(name);
    scene_.addWidget<Canvas>(name, o);
    return o;
  }
  template <class W, class... Args>
  W* add(const char* name, GameObject parent, Args&&... args) {
    if (Widget* w = scene_.findWidget(name)) return dynamic_cast<W*>(w);
    GameObject o = scene_.create(name);
    o.setParent(parent);
    return &scene_.addWidget<W>(name, o, std::forward<Args>(args)...);
  }
  Button* button(const char* name, GameObject parent, const char* caption = "", const char* picture = "") {
    Button* b = add<Button>(name, parent);
    if (b) b->caption = caption, b->picture.name = picture;
    return b;
  }
  Label* label(const char* name, GameObject parent, const char* text, bool rich = false) {
    Label* l = add<Label>(name, parent, rich);
    if (l) l->text = text;
    return l;
  }
  void animator(const char* name) {
    for (const auto& w : scene_.widgets())
      if (w->name() == name && dynamic_cast<Animator*>(w.get())) return;
    scene_.addWidget<Animator>(name, object(name));
  }
  Widget* find(const char* name) const { return scene_.findWidget(name); }
  Scene& scene() { return scene_; }
  GameObject object(const char* name) { return scene_.object(scene_.findWidget(name)->object()); }
  void show(const char* name, bool on) {
    if (Widget* w = scene_.findWidget(name)) scene_.object(w->object()).setActive(on);
  }
  void enable(const char* name, bool on) {
    if (Widget* w = scene_.findWidget(name)) w->enabled = on;
  }

 private:
  Scene& scene_;
};

void standIn(StandIns& s) {
  GameObject menu = s.canvas("mainMenu");
  s.button("startButton", menu, "PLAY");
  s.button("shopButton", menu, "SHOP");
  s.label("highScoreValue", menu, "12850", true);
  s.button("quit", menu);
  s.add<Widget>("quitbox", menu);
  s.button("yes", s.object("quitbox"), "QUIT");
  s.button("no", s.object("quitbox"), "STAY");
  s.button("soundButton", menu, "", "soundon");
  s.button("musicButton", menu, "", "musicon");

  GameObject shop = s.canvas("shopMenu");
  s.button("CloseButton", shop);
  s.label("shopTotalCoin", shop, "2450");
  s.label("shopTotalDiamonds", shop, "12");
  // One track the coins cover, one at its top level, one out of reach.
  const char* const tracks[3][3] = {{"gas", "3/25", "150"}, {"magnet", "25/25", "MAX"}, {"rocket", "12/25", "4000"}};
  for (const auto& [track, level, price] : tracks) {
    s.button(fmt::format("{}Upgrade", track).c_str(), shop, "BUY");
    s.label(fmt::format("{}Level", track).c_str(), shop, level);
    s.label(fmt::format("{}Value", track).c_str(), shop, price);
  }
  s.add<Widget>("message", shop);
  s.label("msgtext", s.object("message"), "You don't have enough Coins", true);

  GameObject hud = s.canvas("gameMenu");
  s.button("pauseButton", hud);
  s.label("scoreText", hud, "0000001234");
  s.label("coinText", hud, "000007");
  if (auto* gas = s.add<Slider>("gasMeter", hud)) gas->maxValue = 100.0f, gas->value = 72.0f;
  for (const char* arrow : {"leftArrow", "rightArrow", "upArrow"}) {
    if (auto* img = s.add<Image>(arrow, hud)) img->sprite.name = arrow;
    s.animator(arrow);
  }
  s.label("yourock", hud, "YOU ROCK!", true);
  s.add<Widget>("continueBox", hud);
  GameObject box = s.object("continueBox");
  s.button("continueButton", box, "CONTINUE");
  s.add<Slider>("continueSlider", box);
  s.label("diamondValue", box, "1", true);
  s.label("totalDiamonds", box, "3", true);
  s.label("nodiamond", hud, "Not enough diamonds!");

  GameObject pause = s.canvas("pauseMenu");
  s.button("resumeButton", pause, "RESUME");
  s.button("homeButton", pause, "HOME");
  s.button("playButton", pause, "NEW GAME");
  s.button("soundPauseButton", pause, "", "soundon");
  s.button("musicPauseButton", pause, "", "musicon");
  s.label("pauseMenuScore", pause, "1234");
  if (auto* img = s.add<Image>("gameOverImage", pause)) img->sprite.name = "gameover";
}

const std::vector<std::string> kScreens = {"menu", "quit", "shop", "shopmessage", "hud", "arrows", "continue",
                                           "nodiamond", "pause", "gameover"};

}  // namespace

const std::vector<std::string>& previewScreens() { return kScreens; }

void previewScreen(GameScene& game, const std::string& screen) {
  if (std::find(kScreens.begin(), kScreens.end(), screen) == kScreens.end())
    throw std::invalid_argument(fmt::format("no screen \"{}\" to preview (one of {})", screen, fmt::join(kScreens, ", ")));
  Scene& scene = game.scene();
  StandIns s(scene);
  standIn(s);
  game.layOutScreens();

  for (const char* c : {"mainMenu", "shopMenu", "gameMenu", "pauseMenu"}) s.enable(c, false);
  for (const char* o : {"quitbox", "message", "continueBox", "nodiamond", "yourock", "leftArrow", "rightArrow",
                        "upArrow", "gameOverImage", "playButton", "power3"})
    s.show(o, false);
  auto is = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (screen == n) return true;
    return false;
  };
  if (is({"menu", "quit"})) s.enable("mainMenu", true);
  if (screen == "quit") s.show("quitbox", true), s.show("startButton", false);
  if (is({"shop", "shopmessage"})) s.enable("shopMenu", true);
  if (screen == "shopmessage") s.show("message", true);
  if (is({"hud", "arrows", "continue", "nodiamond"})) s.enable("gameMenu", true);
  if (screen == "hud") {
    // A power running in the first slot.
    s.show("power1", true);
    if (auto* img = dynamic_cast<Image*>(scene.findWidget("p1Image"))) img->sprite.name = "magnet";
    if (auto* sl = dynamic_cast<Slider*>(scene.findWidget("p1Slider"))) sl->value = 0.6f;
    s.show("power2", true);
    if (auto* img = dynamic_cast<Image*>(scene.findWidget("p2Image"))) img->sprite.name = "rocket";
    if (auto* sl = dynamic_cast<Slider*>(scene.findWidget("p2Slider"))) sl->value = 0.3f;
  }
  if (screen == "arrows") {
    for (const char* name : {"leftArrow", "rightArrow", "upArrow", "yourock"}) s.show(name, true), s.enable(name, true);
    int clip = 0;
    for (const char* arrow : {"leftArrow", "rightArrow", "upArrow"}) {
      for (const auto& w : scene.widgets())
        if (auto* a = dynamic_cast<Animator*>(w.get()); a && a->name() == arrow) a->parameters["clipno"] = clip++;
    }
  }
  if (is({"continue", "nodiamond"})) {
    s.show("continueBox", true);
    if (auto* sl = dynamic_cast<Slider*>(scene.findWidget("continueSlider"))) sl->value = 0.35f;
  }
  if (screen == "nodiamond") s.show("nodiamond", true);
  if (is({"pause", "gameover"})) s.enable("pauseMenu", true);
  if (screen == "gameover") {
    s.show("gameOverImage", true), s.show("playButton", true), s.show("resumeButton", false);
    s.show("soundPauseButton", false), s.show("musicPauseButton", false);
  }
}

}  // namespace hh
