#pragma once
#include "platform/services/linked.hpp"
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/log.hpp"

namespace hh {

// The anonymous id of this install of the game: a random UUID (version 4,
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", y one of 8, 9, a, b, in lower
// case), drawn from the system's random source, so that it says nothing
// about the player or the machine. It lets an analytics server tell one
// install's events from another's, and nothing more.
std::string newInstallId();

// True for a text exactly as newInstallId() writes one.
bool isInstallId(std::string_view text);

// "install-id" in the data folder.
std::filesystem::path installIdFile(const std::filesystem::path& dataDir);

// The id kept in the file, made and written there when there is none. The
// file holds the id on one line. A file that holds anything else, or that is
// no regular file, is never used: it is moved aside to "install-id.damaged"
// and a new id made, with one line naming the file and what was wrong. When
// the new id cannot be written it serves this launch alone, also said in one
// line. Without a file (a run that saves nothing) each run has an id of its
// own, silently.
std::string keptInstallId(const std::optional<std::filesystem::path>& file, Log& log);

}  // namespace hh
