// The game in a browser page. The page (web/game.js) has mounted the saves'
// folder from IndexedDB before this runs and set XDG_DATA_HOME,
// XDG_CONFIG_HOME and XDG_CACHE_HOME inside it, so the store, the settings,
// the analytics queue and the UI atlas's cache live where the desktop keeps
// them, in the page's storage. One thread: what the desktop's play starts on
// threads runs here in turn, and the loop is the browser's animation frame.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>

#include "app/web/clip_slices.hpp"
#include "app/web/page_state.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/data_dir.hpp"
#include "platform/data_dir_lock.hpp"
#include "platform/gl/renderer.hpp"
#include "platform/gl/ui_atlas_file.hpp"
#include "platform/mixer/mixer_output.hpp"
#include "platform/printable.hpp"
#include "platform/sdl/game_loop.hpp"
#include "platform/sdl/window.hpp"
#include "platform/services/house_ads.hpp"
#include "platform/services/queued_analytics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "platform/web/page.hpp"
#include "scene/game_scene.hpp"
#include "scene/screen_widgets.hpp"
#include "scene/window_away.hpp"

namespace hh {

namespace {

using Clock = std::chrono::steady_clock;

void reportLog(Log& log) {
  for (const Log::Line& line : log.take())
    if (line.error) std::cerr << "highway-hop: " << printable(line.text) << "\n";
}

// Everything the game holds, in the order the desktop's play makes it. It
// lives as long as the page: the browser ends the page, never the game.
struct WebGame {
  Clock::time_point began = Clock::now();
  Log bootLog{LogOptions{LogOptions::Terminal::All}};
  std::filesystem::path dir = defaultDataDir();
  // The folder lock does nothing in the browser's file system; the page's
  // Web Lock has already kept a second tab out.
  DataDirLock lock = DataDirLock::take(dir);
  std::filesystem::path cacheDir = defaultCacheDir();
  SettingsFile settings = readSettings(defaultSettingsFile(), false, bootLog);
  HouseAds ads{{settings.settings.bannerText, settings.settings.bannerTextColor,
                settings.settings.bannerBackgroundColor}};
  QueuedAnalytics analytics{dir / "analytics.db", settings.settings.uploadEndpoint, HH_GAME_VERSION};
  std::unique_ptr<AudioOutput> audio = mixer::openAudioOutput(bootLog);
  std::unique_ptr<SqliteStore> store = SqliteStore::open(preferencesFile(dir), bootLog);
  GameScene game{*store, makeBulletPhysics(), SceneConfig{1, 1.0f / 60.0f, {}},
                 SceneServices{settings.settings, &ads, &analytics, audio.get()}};
  sdl::Window window{{"Highway Hop", {390, 844}, false, false}};
  // The atlas is read from the cache folder when a visit before made it,
  // else its glyphs are rendered here, before the first frame.
  gl::Renderer renderer{{gl::AntiAliasing::Auto, cacheDir, [this] {
                           return gl::prepareUiAtlas(cacheDir, bootLog,
                                                     gl::GlyphAtlas::charactersBeyondAscii(settings.settings.bannerText));
                         }}};
  ClipSlices clips{*audio};
  sdl::LoopOptions options;
  std::optional<sdl::GameLoop> loop;
  bool firstFrameTold = false;
  double clipsMs = 0;
  double longestClipMs = 0;

  WebGame() {
    Scene& scene = game.scene();
    scene.screen.size = window.drawableSize();
    scene.screen.insets = web::safeArea();
    scene.start();
    options.beforeFrame = [this] {
      reportLog(game.scene().log());
      game.scene().screen.insets = web::safeArea();
    };
    // The page hidden or left is the window losing focus, as on the desktop.
    options.onFocusLost = [this] {
      pauseOnLeaving(game.scene());
      audio->pause();
    };
    options.onFocusGained = [this] { audio->resume(); };
    options.holdWhileAway = [this] { return holdsWhileAway(game.scene()); };
    loop.emplace(window, scene, renderer, options);
  }

  void refresh() {
    loop->refresh();
    if (!firstFrameTold) {
      firstFrameTold = true;
      web::tellFirstFrame(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
    } else if (!clips.done()) {
      const Clock::time_point start = Clock::now();
      clips.makeNext();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      clipsMs += ms;
      longestClipMs = std::max(longestClipMs, ms);
      if (clips.done())
        std::cout << "highway-hop: the sounds were made over " << clips.count() << " refreshes, " << clipsMs
                  << " ms in all, " << longestClipMs << " ms at most in one" << std::endl;
    }
    web::tellState(pageState(game, *store));
    web::endRefresh();
  }
};

}  // namespace

}  // namespace hh

int main() {
  try {
    static hh::WebGame game;
    emscripten_set_main_loop_arg([](void* g) { static_cast<hh::WebGame*>(g)->refresh(); }, &game, 0, true);
  } catch (const std::exception& e) {
    std::cerr << "highway-hop: cannot start: " << hh::printable(e.what()) << "\n";
    return 1;
  }
}
