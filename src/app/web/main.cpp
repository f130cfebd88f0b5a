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

#include "app/web/page_state.hpp"
#include "audio/clip_slices.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/data_dir.hpp"
#include "platform/data_dir_lock.hpp"
#include "platform/frame_time.hpp"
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
#include "scene/window_away.hpp"
#include "settings/settings_file.hpp"

namespace hh {

namespace {

using Clock = std::chrono::steady_clock;

// The page's console is its terminal: the errors go there as they are
// written; the lines kept for the sim's trace are let go each frame.
const LogOptions kToConsole{LogOptions::Terminal::Errors};

// What a refresh gives to making the sounds after the first frame: a small
// part of the 16.7 ms a frame has at 60 a second, in slices of a fraction of
// a millisecond of the music each (an effect, a few milliseconds, is a slice
// of its own), so that the music is ready a few seconds after the first frame.
constexpr std::chrono::microseconds kSoundsPerRefresh{3000};
constexpr std::size_t kMusicSlice = 2048;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}


// Everything the game holds, in the order the desktop's play makes it. It
// lives as long as the page: the browser ends the page, never the game.
struct WebGame {
  Clock::time_point began = Clock::now();
  Log bootLog{{LogOptions::Terminal::Errors}};
  std::filesystem::path dir = defaultDataDir();
  // The folder lock does nothing in the browser's file system; the page's
  // Web Lock has already kept a second tab out.
  DataDirLock lock = DataDirLock::take(dir);
  std::filesystem::path cacheDir = defaultCacheDir();
  SettingsFile settings = readSettings(defaultSettingsFile(), false, bootLog);
  HouseAds ads{{settings.settings.bannerText, settings.settings.bannerTextColor,
                settings.settings.bannerBackgroundColor}};
  QueuedAnalytics analytics{analyticsFile(dir), analyticsUploadOf(settings.settings), HH_GAME_VERSION, bootLog};
  std::unique_ptr<AudioOutput> audio = mixer::openAudioOutput(bootLog);
  std::unique_ptr<SqliteStore> store = SqliteStore::open(preferencesFile(dir), bootLog);
  GameScene game{*store, makeBulletPhysics(), SceneConfig{1, kFrameTime, kToConsole},
                 SceneServices{settings.settings, &ads, &analytics, audio.get()}};
  sdl::Window window{{"Highway Hop", {390, 844}, false, false}};
  // The atlas is read from the page's assets, beside the fonts, or made here
  // for a banner with characters it lacks, before the first frame.
  gl::Renderer renderer{{gl::AntiAliasing::Auto, cacheDir, [this] {
                           return gl::loadUiAtlas(bootLog,
                                                  gl::GlyphAtlas::charactersBeyondAscii(settings.settings.bannerText));
                         }}};
  ClipSlices clips{*audio};
  Log::Taken logLines;
  sdl::LoopOptions options;
  std::optional<sdl::GameLoop> loop;
  bool firstFrameTold = false;
  Clock::time_point firstFrameAt;
  int clipRefreshes = 0;
  double clipsMs = 0;
  double longestClipMs = 0;

  WebGame() {
    Scene& scene = game.scene();
    scene.screen.size = window.drawableSize();
    scene.screen.insets = web::safeArea();
    scene.start();
    options.beforeFrame = [this] {
      game.scene().log().take(logLines);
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
      firstFrameAt = Clock::now();
      web::tellFirstFrame(msSince(began));
    } else if (!clips.done()) {
      makeSounds();
    }
    web::tellState(pageState(game, *store));
    web::endRefresh();
  }

  // Slices until the next, if it costs what the last did, would go past
  // the refresh's share: an effect, some milliseconds, mostly has a refresh
  // to itself.
  void makeSounds() {
    const Clock::time_point start = Clock::now();
    Clock::duration last{};
    do {
      const Clock::time_point slice = Clock::now();
      clips.makeNext(kMusicSlice);
      last = Clock::now() - slice;
    } while (!clips.done() && Clock::now() - start + last < kSoundsPerRefresh);
    const double ms = msSince(start);
    ++clipRefreshes;
    clipsMs += ms;
    longestClipMs = std::max(longestClipMs, ms);
    if (clips.done())
      std::cout << "highway-hop: the sounds were made over " << clipRefreshes << " refreshes, " << clipsMs
                << " ms in all, " << longestClipMs << " ms at most in one, the last " << msSince(firstFrameAt)
                << " ms after the first frame" << std::endl;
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
