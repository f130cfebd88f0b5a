#include "platform/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hh {
namespace {

// The log writes each frame's lines over the storage of earlier ones: what
// is taken must be exactly what was written since, however long the lines
// that stood there before.
TEST(LogTest, EachTakeHoldsExactlyTheLinesWrittenSinceTheLast) {
  struct Batch {
    std::vector<std::pair<bool, std::string>> lines;  // error?, text
  };
  const Batch batches[] = {
      {{{false, "Coin Collected"}, {true, "a long error line that no short string holds in place"}, {false, "x"}}},
      {{{false, "Magnet Collected"}}},
      {},
      {{{true, "e"}, {false, ""}, {false, "Coin Collected"}, {false, "a fourth line, beyond the earlier ones"}}},
  };
  Log log;
  for (const Batch& batch : batches) {
    for (const auto& [error, text] : batch.lines) error ? log.error(text) : log.info(text);
    const std::vector<Log::Line> taken = log.take();
    ASSERT_EQ(taken.size(), batch.lines.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
      EXPECT_EQ(taken[i].error, batch.lines[i].first) << i;
      EXPECT_EQ(taken[i].text, batch.lines[i].second) << i;
    }
  }
}

// A line quoting a file name or a setting may hold anything; what reaches
// the terminal and the log file holds it escaped.
TEST(LogTest, ControlCharactersInALineAreWrittenAsEscapes) {
  Log log;
  log.error("settings /home/ann/\x1b[2J\x1b]0;pwned\x07.toml: no such file");
  log.info("caf\xc3\xa9 \xff\n");
  const std::vector<Log::Line> taken = log.take();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].text, "settings /home/ann/\\x1b[2J\\x1b]0;pwned\\x07.toml: no such file");
  EXPECT_EQ(taken[1].text, "caf\xc3\xa9 \\xff\\n");
}

}  // namespace
}  // namespace hh
