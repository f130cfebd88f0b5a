#pragma once
#include "platform/sqlite/linked.hpp"

namespace hh {

// Gives SQLite recycled memory of its own (as Bullet has) rather than the
// heap, so that once a save has been written a few times the next write (a
// coin's total, at every coin) takes nothing from the heap:
// SQLite makes and frees a few small blocks at every transaction. Blocks
// are kept for the life of the process; the files are a few pages, so that
// is what SQLite has held at its most. Takes effect only before SQLite's
// first use in the process (SQLite's rule), and is called by everything
// here that opens a database; a process that used SQLite before keeps its
// heap, which works the same, only allocating. Under AddressSanitizer
// SQLite keeps the heap, so that a block used after its free is caught.
void useKeptMemoryForSqlite();

}  // namespace hh
