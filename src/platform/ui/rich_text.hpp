#pragma once
#include <string>
#include <string_view>

namespace hh::ui {

// A rich-text label's words without their markup: every "<...>" tag taken
// out ("<b>12</b>" reads "12"). A "<" with no ">" after it is kept as text.
std::string withoutMarkup(std::string_view rich);

}  // namespace hh::ui
