#include "platform/log.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <thread>
#include <vector>

namespace hh {
namespace {

// The log writes each frame's lines over the storage of earlier ones: what
// is taken, as a copy or into kept storage, must be exactly what was written
// since, however long the lines that stood there before.
TEST(LogTest, EachTakeHoldsExactlyTheLinesWrittenSinceTheLast) {
  struct Batch {
    std::vector<std::pair<bool, std::string>> lines;  // error?, text
  };
  std::vector<Batch> batches = {
      {{{false, "Coin Collected"}, {true, "a long error line that no short string holds in place"}, {false, "x"}}},
      {{{false, "Magnet Collected"}}},
      {},
      {{{true, "e"}, {false, ""}, {false, "Coin Collected"}, {false, "a fourth line, beyond the earlier ones"}}},
  };
  // More lines in one frame than the log makes room for ahead, and one far
  // longer than the room made for each.
  Batch many;
  for (int i = 0; i < 40; ++i) many.lines.push_back({i % 7 == 0, "line " + std::to_string(i)});
  many.lines.push_back({false, std::string(500, 'w')});
  batches.push_back(many);
  batches.push_back({{{false, "short again"}}});

  Log copied, kept;
  Log::Taken storage;
  for (const Batch& batch : batches) {
    for (Log* log : {&copied, &kept})
      for (const auto& [error, text] : batch.lines) error ? log->error(text) : log->info(text);
    const std::vector<Log::Line> taken = copied.take();
    kept.take(storage);
    for (const std::span<const Log::Line> lines : {std::span<const Log::Line>(taken), storage.lines()}) {
      ASSERT_EQ(lines.size(), batch.lines.size());
      for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].error, batch.lines[i].first) << i;
        EXPECT_EQ(lines[i].text, batch.lines[i].second) << i;
      }
    }
  }
}

// Taken lines stay as they were while the next frame's are written (by
// this thread or another), until the next take.
TEST(LogTest, LinesTakenIntoKeptStorageStayUntilTheNextTake) {
  Log log;
  Log::Taken taken;
  log.info("first frame");
  log.take(taken);
  std::thread writer([&] {
    for (int i = 0; i < 100; ++i) log.info("written meanwhile " + std::to_string(i));
  });
  writer.join();
  ASSERT_EQ(taken.lines().size(), 1u);
  EXPECT_EQ(taken.lines()[0].text, "first frame");
  log.take(taken);
  ASSERT_EQ(taken.lines().size(), 100u);
  EXPECT_EQ(taken.lines()[99].text, "written meanwhile 99");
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
