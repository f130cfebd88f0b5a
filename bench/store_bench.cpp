#include <benchmark/benchmark.h>

#include <filesystem>
#include <sqlite3.h>
#include <stdlib.h>

#include "platform/log.hpp"
#include "platform/sqlite/sqlite_store.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;

// A preferences file of its own in a fresh temp folder, removed after.
struct ScratchStore {
  ScratchStore() {
    std::string pattern = (fs::temp_directory_path() / "hh-store-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    store = SqliteStore::open(folder / "preferences.db", log);
  }
  ~ScratchStore() {
    store.reset();
    fs::remove_all(folder);
  }
  fs::path folder;
  Log log;
  std::unique_ptr<SqliteStore> store;
};

// A coin saved, as at every coin collected: one committed, synced write.
void BM_SaveCoin(benchmark::State& state) {
  ScratchStore s;
  int coins = 0;
  for (auto _ : state) s.store->setInt("totalCoin", ++coins);
}
BENCHMARK(BM_SaveCoin)->Unit(benchmark::kMicrosecond);

// A coin saved while another program holds the file's write lock: the write
// stays pending and the frame goes on at once.
void BM_SaveCoinWhileTheFileIsLocked(benchmark::State& state) {
  ScratchStore s;
  s.store->setInt("totalCoin", 0);
  sqlite3* other = nullptr;
  sqlite3_open((s.folder / "preferences.db").c_str(), &other);
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  int coins = 0;
  for (auto _ : state) s.store->setInt("totalCoin", ++coins);
  state.counters["pending"] = static_cast<double>(s.store->pendingCount());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  s.log.take();
}
BENCHMARK(BM_SaveCoinWhileTheFileIsLocked)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hh
