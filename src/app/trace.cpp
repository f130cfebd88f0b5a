#include "app/trace.hpp"

#include <fmt/format.h>

#include <string>

#include "audio/sound_manager.hpp"
#include "economy/score.hpp"
#include "powers/power_up_manager.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "screens/game_menu.hpp"

namespace hh {

namespace {

// A float written with the fewest digits that read back as the same float, so
// that traces are short and stable.
double num(float f) { return std::stod(fmt::format("{}", f)); }

nlohmann::ordered_json vec(glm::vec3 v) { return {num(v.x), num(v.y), num(v.z)}; }

}  // namespace

nlohmann::ordered_json traceFrame(GameScene& game, const std::vector<Log::Line>& lines) {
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

  auto rows = nlohmann::ordered_json::array();
  auto rowCars = nlohmann::ordered_json::array();
  for (const GameManager::BotRow& row : gm.bots) {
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

  SoundManager& sounds = game.soundManager();
  t["sounds"] = sounds.takeStarted();
  t["ui"]["SoundManager"] = {{"isSound", sounds.soundSwitch()},
                             {"isMusic", sounds.musicSwitch()},
                             {"soundButton", sounds.soundButton->picture.name},
                             {"musicButton", sounds.musicButton->picture.name},
                             {"soundPauseButton", sounds.soundPauseButton->picture.name},
                             {"musicPauseButton", sounds.musicPauseButton->picture.name}};

  auto log = nlohmann::ordered_json::array();
  for (const Log::Line& line : lines) log.push_back(line.error ? "error: " + line.text : line.text);
  t["log"] = log;
  return t;
}

}  // namespace hh
