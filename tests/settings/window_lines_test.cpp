/*
 * Checks withWindow, which takes the text of a settings file and a window state and returns the
 * text with that state written into it. It works on strings alone, so no file is touched and each
 * result is compared whole. The table goes through the forms the window's keys can take: none at
 * all, a header, an inline table and dotted keys.
 */
#include "settings/window_lines.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace hh {
namespace {

// Only the lines of the [window] table change: every comment, key, space and
// line end of the rest is kept byte for byte.
TEST(WindowLines, OnlyTheWindowsLinesChange) {
  const WindowState left{720, 1280, false, glm::ivec2{10, -20}};
  // What is appended when the text has no window table. A blank line sets it off from earlier
  // text; a last line without a line end first gets one, hence the two line breaks in that case.
  const std::string added = "# The window as it was last left; the game keeps these lines up to date.\n"
                            "[window]\nwidth = 720\nheight = 1280\nfullscreen = false\nx = 10\ny = -20\n";
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  // Keys already there keep their place and only their value changes. Under a header the missing
  // ones go directly below it, so with only height present the other four stand above it. With
  // dotted keys they follow the existing line instead. Added lines take the file's own line ends.
  const std::vector<Case> cases{
      {"no file", "", added},
      {"no table, ends in a newline", "# mine\n[ads]\napplication_id = \"x\"  # kept\n",
       "# mine\n[ads]\napplication_id = \"x\"  # kept\n\n" + added},
      {"no table, no last newline", "[ads]\napplication_id = \"x\" # kept", "[ads]\napplication_id = \"x\" # kept\n\n" + added},
      {"every key there, spaced and commented",
       "# mine\n[window] # where I like it\nwidth   =   540 # wide\nheight=960\n  fullscreen\t= true\nx = 1\ny = 2\n"
       "[ads]\napplication_id = \"x\"\n",
       "# mine\n[window] # where I like it\nwidth   =   720 # wide\nheight=1280\n  fullscreen\t= false\nx = 10\ny = -20\n"
       "[ads]\napplication_id = \"x\"\n"},
      {"some keys there", "[window]\nheight = 960 # tall\n[ads]\n",
       "[window]\nwidth = 720\nfullscreen = false\nx = 10\ny = -20\nheight = 1280 # tall\n[ads]\n"},
      {"a header as the last line", "[ads]\n[window]", "[ads]\n[window]\nwidth = 720\nheight = 1280\nfullscreen = false\nx = 10\ny = -20\n"},
      {"an inline table", "window = { width = 100 }  # inline\n[ads]\n",
       "window = { width = 720, height = 1280, fullscreen = false, x = 10, y = -20 }  # inline\n[ads]\n"},
      {"dotted keys", "window.width = 300 # dotted\n\n[ads]\n",
       "window.width = 720 # dotted\nwindow.height = 1280\nwindow.fullscreen = false\nwindow.x = 10\nwindow.y = -20\n"
       "\n[ads]\n"},
      {"Windows line ends", "# mine\r\n[window]\r\nwidth = 1\r\n",
       "# mine\r\n[window]\r\nheight = 1280\r\nfullscreen = false\r\nx = 10\r\ny = -20\r\nwidth = 720\r\n"},
      {"characters beyond ASCII before and after", "[banner]\ntext = \"Ωμέγα café\" # ὁδός\n[window]\nwidth = 1 # ὁδός\n",
       "[banner]\ntext = \"Ωμέγα café\" # ὁδός\n[window]\nheight = 1280\nfullscreen = false\nx = 10\ny = -20\n"
       "width = 720 # ὁδός\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(withWindow(c.before, left), c.after);
  }
}

TEST(WindowLines, AWindowWithoutAPlaceWritesNoneAndTextThatIsNotTomlGetsNothing) {
  EXPECT_EQ(withWindow("[window]\nwidth = 1\n", WindowState{300, 500, true}),
            "[window]\nheight = 500\nfullscreen = true\nwidth = 300\n");
  // The header is never closed, so the text does not parse. The result is nullopt rather than an
  // empty or unchanged text, which lets a caller tell that there is nothing to write.
  EXPECT_EQ(withWindow("[window\nwidth = 1\n", WindowState{}), std::nullopt);
}

}  // namespace
}  // namespace hh
