/*
 * Describes the state of the game as one JSON object for a frame. traceFrame reads the managers in
 * turn and fills the keys in a fixed order, which ordered_json keeps. For the ui key shownScreens
 * walks the table from screens::screenFields and leaves each entry to field, which reads the
 * widget behind it. The log lines and the reported analytics are handed in by the caller.
 */
#include "app/trace.hpp"

#include <fmt/format.h>

#include <string>

#include "audio/sound_manager.hpp"
#include "economy/score.hpp"
#include "powers/power_up_manager.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "scene/screens/all_screens.hpp"
#include "scene/screens/main_menu.hpp"
#include "scene/screens/pause.hpp"
#include "screens/game_menu.hpp"
#include "screens/main.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

namespace {

// A float written with the fewest digits that read back as the same float, so
// that traces are short and stable.
double num(float f) { return std::stod(fmt::format("{}", f)); }

// Through num 0.1f is written as 0.1, where a plain widening to double would give
// 0.10000000149011612.
nlohmann::ordered_json vec(glm::vec3 v) { return {num(v.x), num(v.y), num(v.z)}; }

// A label's text as the player reads it: rich-text tags left out.
std::string plainText(const Label& label) {
  if (!label.rich) return label.text;
  std::string out;
  bool inTag = false;
  // The test for the opening bracket comes before the append and the one for the closing bracket
  // after it, so both are dropped with the tag. An opening bracket that is never closed hides the
  // rest of the text.
  for (char c : label.text) {
    if (c == '<') inTag = true;
    if (!inTag) out += c;
    if (c == '>') inTag = false;
  }
  return out;
}

// The static casts are not checked at run time, so the table must name a Label for Text, a Slider
// for Value and an Image for Arrow. A widget that is not found gives null, as does Nothing.
nlohmann::ordered_json field(GameScene& game, const screens::ScreenField& f) {
  Scene& scene = game.scene();
  const Widget* w = scene.findWidget(f.widget);
  if (!w) return nullptr;
  switch (f.shows) {
    case screens::Shows::Nothing: return nullptr;
    case screens::Shows::Text: return plainText(static_cast<const Label&>(*w));
    case screens::Shows::Value: return num(static_cast<const Slider&>(*w).value);
    case screens::Shows::Shown:
      // A button is judged by usable() instead of shown(), so this test has to come before the
      // general one.
      if (auto* b = dynamic_cast<const Button*>(w)) return b->usable();
      return w->shown();
    case screens::Shows::Arrow: {
      const Animator* animator = game.gameMenu().arrowAnimator(static_cast<const Image*>(w));
      // clipno is 0 without an animator or without the parameter; asking contains first keeps at()
      // from throwing.
      const int clipno = animator && animator->parameters.contains("clipno") ? animator->parameters.at("clipno") : 0;
      // Pairs that each begin with a text become a JSON object, where the plain numbers in vec
      // become an array.
      return {{"shown", w->shown()}, {"clipno", clipno}};
    }
  }
  return nullptr;
}

nlohmann::ordered_json shownScreens(GameScene& game) {
  nlohmann::ordered_json ui;
  for (const screens::ScreenFields& screen : screens::screenFields()) {
    nlohmann::ordered_json s;
    for (const screens::ScreenField& f : screen.fields) s[std::string(f.field)] = field(game, f);
    ui[std::string(screen.component)] = s;
  }
  return ui;
}

}  // namespace

nlohmann::ordered_json traceFrame(GameScene& game, std::span<const Log::Line> lines,
                                  const std::vector<std::string>& reported) {
  Scene& scene = game.scene();
  GameManager& gm = game.gameManager();
  Score& score = game.score();
  PowerUpManager& powers = game.powerUpManager();

  nlohmann::ordered_json t;
  t["frame"] = scene.frameCount();
  t["t"] = std::stod(fmt::format("{}", scene.time()));
  t["isGameStarted"] = gm.gameStarted();
  t["isGamePaused"] = gm.gamePaused();
  t["hasCollided"] = gm.collided();
  t["tutorialPause"] = gm.tutorialWaiting();
  t["speed"] = num(gm.currentSpeed());
  t["gameTime"] = num(gm.speedTime());
  t["score"] = score.getCurrentScore();
  t["gas"] = score.gasVal();
  t["currentCoin"] = score.getCurrentCoin();
  t["totalCoin"] = score.getTotalCoin();
  t["totalDiamonds"] = score.getTotalDiamonds();
  t["carLaneState"] = gm.laneState();
  t["jumpState"] = gm.jumping();
  t["car"] = vec(gm.carObj.position());
  t["camera"] = vec(gm.mainCamera.position());
  // Written below as x, y, z, w, although glm's usual constructor takes w first.
  const glm::quat r = gm.mainCamera.rotation();
  t["cameraRot"] = {num(r.x), num(r.y), num(r.z), num(r.w)};

  // Starting from array() makes an empty list print as an empty array; a default-made value would
  // print as null.
  auto rows = nlohmann::ordered_json::array();
  auto rowCars = nlohmann::ordered_json::array();
  for (const GameManager::BotRow& row : gm.bots) {
    // A row's z is that of its slot 0. rowCars gets one entry for each entry of rows, left empty
    // when no object in the row is named botCar.
    rows.push_back(num(row[0].position().z));
    auto xs = nlohmann::ordered_json::array();
    for (GameObject o : row)
      if (o.name() == "botCar") xs.push_back(num(o.position().x));
    rowCars.push_back(xs);
  }
  t["rows"] = rows;
  t["rowCars"] = rowCars;
  t["gasCans"] = gm.gasCanArray.size();
  auto cans = nlohmann::ordered_json::array();
  for (GameObject can : gm.gasCanArray) cans.push_back(vec(can.position()));
  t["gasCanPos"] = cans;
  t["coinRows"] = gm.coins.size();
  // Only objects tagged Coin are counted, so this can be less than the sizes of the rows added up.
  std::size_t coinCount = 0;
  for (const GameManager::CoinRow& row : gm.coins)
    for (GameObject c : row) coinCount += c.tag() == "Coin" ? 1 : 0;
  t["coins"] = coinCount;
  t["diamonds"] = gm.diamonds.size();
  t["magnets"] = gm.magnets.size();
  t["rockets"] = gm.rockets.size();
  t["isMagnetEnabled"] = gm.isMagnetEnabled;
  t["isRocketEnabled"] = gm.isRocketEnabled;

  auto live = nlohmann::ordered_json::array();
  for (const Powers& p : game.gameMenu().livePowers())
    live.push_back({{"name", p.getName()}, {"remaining", num(p.remaining())}});
  t["powers"] = live;
  t["gasLevel"] = powers.getGasLevel();
  t["magnetLevel"] = powers.getMagnetLevel();
  t["rocketLevel"] = powers.getRocketLevel();

  GameMenu& hud = game.gameMenu();
  t["continueValue"] = num(hud.offerTimer());
  // The key diamond holds the price of continuing; the pickups in the world are counted under
  // diamonds and the player's total under totalDiamonds.
  t["diamond"] = hud.continuePrice();
  const Main& main = game.main();
  t["isRotateDone"] = main.rotateDone();
  t["isTranslateDone"] = main.translateDone();
  t["isGame"] = main.gameArmed();
  const Tutorial& tutorial = game.tutorial();
  t["tutorialEnabled"] = tutorial.isTutorial();
  t["tutorialState"] = tutorial.state();
  t["checkBot"] = tutorial.checkBot;
  t["tutorialBotCount"] = tutorial.botCount();
  t["ui"] = shownScreens(game);
  t["analytics"] = reported;
  SoundManager& sounds = game.soundManager();
  t["sounds"] = sounds.takeStarted();
  // Adds to the object stored under ui above, so it has to come after that assignment, which would
  // otherwise replace it.
  t["ui"]["SoundManager"] = {{"isSound", sounds.soundSwitch()},
                             {"isMusic", sounds.musicSwitch()},
                             {screens::main_menu::kSoundButton, sounds.soundButton->picture.name},
                             {screens::main_menu::kMusicButton, sounds.musicButton->picture.name},
                             {screens::pause::kSoundPauseButton, sounds.soundPauseButton->picture.name},
                             {screens::pause::kMusicPauseButton, sounds.musicPauseButton->picture.name}};

  auto log = nlohmann::ordered_json::array();
  // A line flagged as an error gets a prefix, so "lost" is written as "error: lost".
  for (const Log::Line& line : lines) log.push_back(line.error ? "error: " + line.text : line.text);
  t["log"] = log;
  return t;
}

}  // namespace hh
