// The database named by --database: "sqlite:PATH" (the embedded default) or a PostgreSQL connection
// URI ("postgresql://..." or "postgres://...").
#pragma once

#include "saves/SaveStorePool.h"

#include <filesystem>
#include <string>

namespace saves {

// How to open one connection to it; std::invalid_argument for a name that is neither.
SaveStorePool::Factory StoreFactory(const std::string& database);

// "sqlite:" and tollivar-saves.sqlite beside the served folder (in its parent: never inside it, where it
// would be served).
std::string DefaultDatabase(const std::filesystem::path& servedRoot);

// The name for the log: a PostgreSQL URI without its password.
std::string DatabaseForLog(const std::string& database);

} // namespace saves
