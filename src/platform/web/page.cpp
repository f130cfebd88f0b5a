/*
 * Carries calls between the game and the page's script through hooks on emscripten's Module
 * object; a call whose hook is not set does nothing or reads as 0.
 */
#include "platform/web/page.hpp"

#include <emscripten.h>

#include <string>

namespace hh::web {

namespace {

// Each returns 0 until the page script has set its hook.
EM_JS(double, pageSafeArea, (int side), { return Module.hhSafeArea ? Module.hhSafeArea()[side] : 0; });
EM_JS(void, pageEndRefresh, (), { if (Module.hhEndRefresh) Module.hhEndRefresh(); });
EM_JS(void, pageFirstFrame, (double ms), { if (Module.hhFirstFrame) Module.hhFirstFrame(ms); });
EM_JS(void, pageState, (const char* json), { if (Module.hhState) Module.hhState(UTF8ToString(json)); });

}  // namespace

ui::Insets safeArea() {
  return {static_cast<float>(pageSafeArea(0)), static_cast<float>(pageSafeArea(1)),
          static_cast<float>(pageSafeArea(2)), static_cast<float>(pageSafeArea(3))};
}

void endRefresh() { pageEndRefresh(); }

void tellFirstFrame(double ms) { pageFirstFrame(ms); }

// UTF8ToString reads up to a null, which a string_view need not have, so the text goes through a
// string that lives until the call returns.
void tellState(std::string_view json) { pageState(std::string(json).c_str()); }

}  // namespace hh::web
