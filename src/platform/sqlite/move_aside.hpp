#pragma once
#include <filesystem>
#include <system_error>

namespace hh {

// A damaged database goes, with its journal files, into a new folder
// "<file>.corrupt-<UTC time>" beside it. The folder is filled under the name
// "<file>.corrupt-<UTC time>.moving", the journal files first and the
// database last, and renamed when full. A kill at any moment leaves a folder
// still so named, and the next launch finishes that move before it opens
// anything, so no part of the player's save is lost or replayed into a fresh
// file.

// Moves the file aside. Returns the folder it now lives in, or empty with
// `error` set; a move that fails part way is finished by the next launch.
std::filesystem::path moveAside(const std::filesystem::path& file, std::error_code& error);

// Finishes a move aside that a kill cut short. Returns the folder the file
// now lives in, or empty when there was no such move (or with `error` set).
std::filesystem::path finishMoveAside(const std::filesystem::path& file, std::error_code& error);

}  // namespace hh
