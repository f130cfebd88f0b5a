/*
 * Each test writes a small TOML file into a temporary folder, hands its path to readSettings and
 * checks three things: whether the result is valid, the settings that came back, and the lines
 * logged on the way. The second argument says whether the file has to exist, which matters only
 * when nothing is there. The tables pair a file's text with what it must give, and most loops run
 * one fixture through many files, so the log has to be emptied between cases. A refused file gives
 * exactly one line and the defaults, while a banner text that is too long gives a line and stays
 * valid.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "settings/settings_file.hpp"
#include "support/fifo_in_place.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

// googletest builds a new fixture for each test, so neither files nor logged lines pass from one
// test to the next. Within one test both are shared by all its cases.
class SettingsTest : public ::testing::Test {
 protected:
  // Each call writes over the same settings.toml, so only the latest text exists. The unnamed
  // stream is destroyed at the end of its statement, which flushes and closes the file before the
  // path is returned to a reader.
  std::filesystem::path write(const std::string& text) {
    const auto file = dir.path() / "settings.toml";
    std::ofstream(file) << text;
    return file;
  }
  // Taking the lines has to leave the log empty: the loops expect no line, or exactly one, after
  // each case. Call it once per reading and keep the result, since a second call would not see the
  // same lines.
  std::vector<Log::Line> lines() { return log.take(); }
  test::TempDir dir;
  Log log;
};

TEST_F(SettingsTest, AFullFileSetsEverySetting) {
  const auto got = readSettings(write(R"(
[ads]
application_id = "app-7"
banner_ad_unit = "unit-9"
[banner]
text = "Play on"
text_color = "#ff0000"
background_color = "#00ff0080"
[analytics]
upload_endpoint = "http://127.0.0.1:8123/events"
[window]
width = 720
height = 1280
fullscreen = true
x = -40
y = 300
[display]
palette = "colour-blind"
)"),
                                true, log);
  EXPECT_TRUE(got.valid);
  EXPECT_EQ(got.settings.applicationId, "app-7");
  EXPECT_EQ(got.settings.bannerAdUnit, "unit-9");
  EXPECT_EQ(got.settings.bannerText, "Play on");
  // Six hex digits carry no alpha, so the colour comes back opaque.
  EXPECT_EQ(got.settings.bannerTextColor, glm::vec4(1, 0, 0, 1));
  // The last two of the eight digits are the alpha: 80 in hex is 128, and 128 / 255 is about
  // 0.502. It is compared with a tolerance because the division does not come out exact in a
  // float.
  EXPECT_NEAR(got.settings.bannerBackgroundColor.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(got.settings.uploadEndpoint, "http://127.0.0.1:8123/events");
  // The extra parentheses keep the commas inside the braces from being read as separators between
  // the macro's arguments.
  EXPECT_EQ(got.settings.window, (WindowState{720, 1280, true, glm::ivec2{-40, 300}}));
  EXPECT_EQ(got.settings.palette, Palette::ColourBlind);
  EXPECT_TRUE(lines().empty());
}

// The window's table may hold only some of its keys, in any TOML form; the
// rest are the defaults, and without a place the window opens centred.
TEST_F(SettingsTest, TheWindowsTableTakesAnyOfItsKeys) {
  struct Case {
    const char* text;
    std::optional<WindowState> window;
  };
  // A file that never mentions the window gives nullopt, while an empty [window] table gives a
  // whole default state. The later rows show those defaults beside the keys that were set: height
  // = 700 alone gives 540 by 700, and width = 300 alone gives 300 by 960.
  const std::vector<Case> cases{
      {"[ads]\napplication_id = \"x\"\n", std::nullopt},
      {"[window]\n", WindowState{}},
      {"[window]\nheight = 700\n", WindowState{540, 700, false}},
      {"window = { fullscreen = true, x = 1, y = 2 }\n", WindowState{540, 960, true, glm::ivec2{1, 2}}},
      {"window.width = 300\n[ads]\n", WindowState{300, 960, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = readSettings(write(c.text), true, log);
    EXPECT_TRUE(got.valid);
    EXPECT_EQ(got.settings.window, c.window);
    EXPECT_TRUE(lines().empty());
  }
}

TEST_F(SettingsTest, AMissingDefaultFileGivesTheDefaultsSilently) {
  // With false a file that is not there is no fault: the result is valid and nothing is logged.
  // ASettingsFileAskedForByNameMustBeThere passes true for a missing file and gets the opposite.
  const auto got = readSettings(dir.path() / "none.toml", false, log);
  EXPECT_TRUE(got.valid);
  EXPECT_EQ(got.settings.bannerAdUnit, Settings{}.bannerAdUnit);
  EXPECT_TRUE(got.settings.uploadEndpoint.empty()) << "nothing leaves the machine by default";
  EXPECT_EQ(got.settings.palette, Palette::Default);
  EXPECT_TRUE(lines().empty());
}

// A bad file: one error line naming the file, the line and the key, and
// every setting at its default, even those the file had right.
struct BadFile {
  const char* text;
  // A piece the logged line must contain. Most begin with a colon and the line number, which pins
  // the place as well as the key.
  const char* mentions;
};

// Adds a BadFile parameter to the fixture, so every row below runs as a test of its own with its
// own folder and log.
class BadSettingsFile : public SettingsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSettingsFile, GivesOneErrorLineAndTheDefaults) {
  const auto file = write(GetParam().text);
  // The file exists, so passing false does not excuse it: being optional covers only absence, not
  // bad contents.
  const auto got = readSettings(file, false, log);
  EXPECT_FALSE(got.valid);
  EXPECT_EQ(got.settings.applicationId, Settings{}.applicationId);
  const auto l = lines();
  // An ASSERT rather than an EXPECT, because the checks below index the first line and must not
  // run on an empty vector.
  ASSERT_EQ(l.size(), 1u);
  EXPECT_TRUE(l[0].error);
  EXPECT_NE(l[0].text.find(file.string()), std::string::npos) << l[0].text;
  EXPECT_NE(l[0].text.find(GetParam().mentions), std::string::npos) << l[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsFile,
    ::testing::Values(BadFile{"[ads]\napplication_id = \"x\"\nbanner_ad_unit = \n", ":3: key \"ads.banner_ad_unit\""},
                      BadFile{"[banner]\ntext = \"a\"\n  text = \"b\"\n", ":3: key \"banner.text\""},
                      BadFile{"[ads\napplication_id = \"x\"\n", ":1:"},
                      BadFile{"[ads]\napplication_id = \"x\"\nbanner_adunit = \"y\"\n", ":3: key \"ads.banner_adunit\""},
                      BadFile{"[ads]\napplication_id = \"x\"\n[colour]\ntext = \"a\"\n", ":3: key \"colour\""},
                      BadFile{"[banner]\ntext = 12\n", ":2: key \"banner.text\": expected a text"},
                      BadFile{"[banner]\ntext_color = \"red\"\n", ":2: key \"banner.text_color\": expected a colour"},
                      BadFile{"[ads]\napplication_id = \"x\"\n[analytics]\nupload_endpoint = \"ftp://host/x\"\n",
                              ":4: key \"analytics.upload_endpoint\""},
                      BadFile{"[analytics]\nupload_endpoint = \"http://127.0.0.1:99999/events\"\n",
                              ":2: key \"analytics.upload_endpoint\": expected an http:// or https:// address, or \"\", "
                              "but its port is not a number from 1 to 65535"},
                      BadFile{"[analytics]\nupload_endpoint = \"http://host:-1/events\"\n", "port"},
                      BadFile{"[analytics]\nupload_endpoint = \"http://host:abc/events\"\n", "port"},
                      BadFile{"[analytics]\nupload_endpoint = \"http://host/the events\"\n", "space"},
                      BadFile{"[analytics]\nupload_endpoint = \"http://host/\\u0000\"\n", "control character"},
                      BadFile{"[analytics]\nupload_endpoint = \"http://host/\\u001b[2J\"\n", "control character"},
                      BadFile{"[analytics]\nformat = \"postgog\"\n",
                              ":2: key \"analytics.format\": expected an upload format the game knows, "
                              "\"highway-hop\" or \"posthog\", so nothing is uploaded"},
                      BadFile{"[analytics]\nformat = \"PostHog\"\nkey = \"phc_a\"\n", "key \"analytics.format\""},
                      BadFile{"[analytics]\nformat = 2\n", "key \"analytics.format\": expected a text"},
                      BadFile{"[analytics]\nupload_endpoint = \"http://h/batch/\"\nformat = \"posthog\"\n",
                              ":3: key \"analytics.key\": the \"posthog\" format needs the project's API key"},
                      BadFile{"[analytics]\nformat = \"posthog\"\nkey = \"\"\n", "key \"analytics.key\""},
                      BadFile{"[analytics]\nkey = \"phc_a b\"\n",
                              ":2: key \"analytics.key\": expected the project's API key"},
                      BadFile{"[window]\nwidth = 10\n", ":2: key \"window.width\": expected a whole number of points "
                                                         "from 64 to 16384"},
                      BadFile{"[window]\nwidth = 720\nheight = 99999\n", ":3: key \"window.height\""},
                      BadFile{"[window]\nwidth = \"wide\"\n", ":2: key \"window.width\""},
                      BadFile{"[window]\nwidth = 720.5\n", ":2: key \"window.width\""},
                      BadFile{"[window]\nfullscreen = 1\n", ":2: key \"window.fullscreen\": expected true or false"},
                      BadFile{"[window]\nx = 10\n", ":2: key \"window.x\": where the window was takes both x and y"},
                      BadFile{"[window]\nwidth = 720\ny = 2.5\nx = 1\n", ":3: key \"window.y\""},
                      BadFile{"[window]\nx = 1\ny = 99999999\n", ":3: key \"window.y\""},
                      BadFile{"[window]\nwidth = 720\ntitle = \"mine\"\n", ":3: key \"window.title\": not a setting"},
                      BadFile{"window = 3\n", ":1: key \"window\": expected a table"},
                      BadFile{"[display]\npalette = \"colorblind\"\n",
                              ":2: key \"display.palette\": expected \"default\" or \"colour-blind\""},
                      BadFile{"[display]\npalette = \"Colour-Blind\"\n", ":2: key \"display.palette\""},
                      BadFile{"[display]\npalette = true\n", ":2: key \"display.palette\": expected a text"}));

// The upload format and its key, as the file sets them; a key is kept for
// whichever format is chosen, and sent only in PostHog's.
TEST_F(SettingsTest, TheUploadFormatAndItsKeyAreRead) {
  struct Case {
    const char* text;
    AnalyticsFormat format;
    const char* key;
  };
  // An empty file gives the HighwayHop format and an empty key. One row sets the key without a
  // format and still gets it back, and another puts the key before the format, so the need for a
  // key cannot depend on the order of the two lines.
  const Case cases[] = {
      {"", AnalyticsFormat::HighwayHop, ""},
      {"[analytics]\nformat = \"highway-hop\"\n", AnalyticsFormat::HighwayHop, ""},
      {"[analytics]\nkey = \"phc_x\"\n", AnalyticsFormat::HighwayHop, "phc_x"},
      {"[analytics]\nkey = \"phc_AbC-1.2_z\"\nformat = \"posthog\"\n", AnalyticsFormat::PostHog, "phc_AbC-1.2_z"},
      {"[analytics]\nupload_endpoint = \"https://ph.example/batch/\"\nformat = \"posthog\"\nkey = \"phc_x\"\n",
       AnalyticsFormat::PostHog, "phc_x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = readSettings(write(c.text), true, log);
    EXPECT_TRUE(got.valid);
    EXPECT_EQ(got.settings.analyticsFormat, c.format);
    EXPECT_EQ(got.settings.analyticsKey, c.key);
    EXPECT_TRUE(lines().empty());
  }
}

// The key is a secret: a line about a file that sets it, however the file
// is broken, names the key but shows nothing of it, not even the one
// character the parser stopped at.
TEST_F(SettingsTest, NoLineShowsAnythingOfTheAnalyticsKey) {
  // Each body breaks the file in another way around the key: no quotes, text after the closing
  // quote, an unknown escape, a leading digit, a space inside, a missing end quote, the key given
  // twice, or the key put in as the format. All of them contain S3cr3t, the mark searched for
  // below, and a new body must contain it too or the check proves nothing.
  const char* cases[] = {
      "key = phc_S3cr3tKey\n",
      "key = \"phc_S3cr3tKey\" x\n",
      "key = \"phc_S3cr3tKey\\q\"\n",
      "key = 9phc_S3cr3tKey\n",
      "key = \"phc_S3cr3t Key\"\n",
      "key = \"phc_S3cr3tKey\n",
      "key = \"\"\"phc_S3cr3tKey\nS3cr3t\\q\"\"\"\n",
      "key = \"phc_S3cr3tKey\"\nkey = \"phc_S3cr3tKey\"\n",
      "key = \"phc_S3cr3tKey\"\nformat = \"posthog\" S3cr3t\n",
      "format = \"phc_S3cr3tKey\"\n",
  };
  std::vector<std::string> files;
  for (const char* body : cases) files.push_back(std::string("[analytics]\n") + body);
  // The inline table and the dotted key name their table themselves, so these two go in without
  // the [analytics] header the other bodies get.
  files.push_back("analytics = { key = \"phc_S3cr3tKey\\q\" }\n");
  files.push_back("analytics.key = phc_S3cr3tKey\n");
  for (const std::string& text : files) {
    SCOPED_TRACE(text);
    const auto got = readSettings(write(text), true, log);
    EXPECT_FALSE(got.valid);
    const auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].text.find("S3cr3t"), std::string::npos) << l[0].text;
    // A single quoted character would slip past the search for S3cr3t, so this and the next check
    // look for the words that would introduce one.
    EXPECT_EQ(l[0].text.find("saw '"), std::string::npos) << l[0].text;
    EXPECT_EQ(l[0].text.find("sequence '"), std::string::npos) << l[0].text;
  }
}

// A host far longer than any real one once crashed the HTTP library: it is
// refused here, with the key, and never reaches it.
TEST_F(SettingsTest, AnEndpointLongerThanAnyRealOneIsRefused) {
  // The address is 7 + 15,000 + 7 = 15,014 characters long, far over the limit of 2000 named in
  // the message. Apart from its length it is well formed, so nothing else can be the reason for
  // refusing it.
  const auto file = write("[analytics]\nupload_endpoint = \"http://" + std::string(15'000, 'h') + "/events\"\n");
  const auto got = readSettings(file, false, log);
  EXPECT_FALSE(got.valid);
  EXPECT_TRUE(got.settings.uploadEndpoint.empty());
  const auto l = lines();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NE(l[0].text.find("key \"analytics.upload_endpoint\""), std::string::npos) << l[0].text;
  EXPECT_NE(l[0].text.find("longer than 2000"), std::string::npos) << l[0].text;
  // The 400 characters leave room for the file's path and the message, but not for an address of
  // 15,014.
  EXPECT_LT(l[0].text.size(), 400u) << "the line does not repeat the address";
}

TEST_F(SettingsTest, ASettingsFileAskedForByNameMustBeThere) {
  const auto got = readSettings(dir.path() / "typo.toml", true, log);
  EXPECT_FALSE(got.valid);
  const auto l = lines();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NE(l[0].text.find("typo.toml: no such file"), std::string::npos) << l[0].text;
}

// A banner text past 100 characters is cut there, never inside a
// character, with one line naming the key; the rest of the file holds.
TEST_F(SettingsTest, ABannerTextIsCutAtOneHundredCharacters) {
  struct Case {
    // Used for the trace instead of the text itself, which in one case is a million letters long.
    const char* what;
    std::string text;
    std::string shown;
  };
  std::string wide;
  // The character takes three bytes in UTF-8, so the text is 450 bytes long and its first 100
  // characters are 300 bytes. A cut after 100 bytes would split the 34th character, as 33 of them
  // fill 99.
  for (int i = 0; i < 150; ++i) wide += "\u4e2d";
  const Case cases[] = {
      {"100 letters", std::string(100, 'a'), std::string(100, 'a')},
      {"101 letters", std::string(101, 'a'), std::string(100, 'a')},
      {"a million letters", std::string(1000000, 'a'), std::string(100, 'a')},
      {"150 characters of three bytes", wide, wide.substr(0, 300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = write("[banner]\ntext_color = \"#ff0000\"\ntext = \"" + c.text + "\"\n");
    const auto got = readSettings(file, true, log);
    // Unlike the faults above, a text that is too long leaves the file valid, even though a line
    // is logged.
    EXPECT_TRUE(got.valid);
    EXPECT_EQ(got.settings.bannerText, c.shown);
    EXPECT_EQ(got.settings.bannerTextColor, glm::vec4(1, 0, 0, 1));
    const auto l = lines();
    // Equal texts mean nothing was cut, which holds only for the case of exactly 100 letters: the
    // limit itself is still allowed.
    if (c.text == c.shown) {
      EXPECT_TRUE(l.empty());
      continue;
    }
    ASSERT_EQ(l.size(), 1u);
    EXPECT_NE(l[0].text.find(file.string() + ":3: key \"banner.text\": longer than 100 characters"), std::string::npos)
        << l[0].text;
  }
}

// Anything but a regular file of a sane size is not read: a FIFO would
// hold the start for ever, a device would be read without end or as an
// empty file, a folder cannot be read at all. Each is one line naming the
// file and why, and the defaults.
TEST_F(SettingsTest, OnlyARegularFileOfASaneSizeIsRead) {
  struct Case {
    const char* what;
    std::filesystem::path file;
    const char* why;
  };
  const auto folder = dir.path() / "folder.toml";
  std::filesystem::create_directory(folder);
  const auto huge = dir.path() / "huge.toml";
  // 2 << 20 is 2,097,152 letters. The contents are valid TOML, and a long banner text alone would
  // only be cut, so the size must be what refuses this file. The million letters of the banner
  // test are still read, so the limit lies between the two.
  std::ofstream(huge) << "[banner]\ntext = \"" << std::string(2 << 20, 'x') << "\"\n";
  // Declared outside the loop so that the FIFO outlives every reading and can be asked about them
  // at the end.
  const test::FifoInPlace fifo(dir.path() / "fifo.toml");
  const Case cases[] = {
      {"a folder", folder, "is a folder"},
      {"a FIFO", dir.path() / "fifo.toml", "is not a regular file"},
      {"/dev/zero", "/dev/zero", "is not a regular file"},
      {"/dev/urandom", "/dev/urandom", "is not a regular file"},
      {"a file of 2 MiB", huge, "is larger than"},
  };
  for (const Case& c : cases) {
    // Something that is there but cannot be read is not a missing file, so the default path gets
    // the same error as a named one.
    for (bool required : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (required ? ", named" : ", the default"));
      const auto got = readSettings(c.file, required, log);
      EXPECT_FALSE(got.valid);
      EXPECT_EQ(got.settings.bannerText, Settings{}.bannerText);
      const auto l = lines();
      ASSERT_EQ(l.size(), 1u);
      EXPECT_TRUE(l[0].error);
      // The reason follows the path directly, without a line number, since no text was parsed.
      EXPECT_NE(l[0].text.find(c.file.string() + ": " + c.why), std::string::npos) << l[0].text;
    }
  }
  EXPECT_FALSE(fifo.aReaderWaited());
}

}  // namespace
}  // namespace hh
