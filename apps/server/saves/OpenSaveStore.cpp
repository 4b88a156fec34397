#include "saves/OpenSaveStore.h"

#include "saves/PostgresSaveStore.h"
#include "saves/SqliteSaveStore.h"

#include <stdexcept>

namespace saves {
namespace {

constexpr std::string_view kSqlite = "sqlite:";

bool IsPostgres(std::string_view database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

} // namespace

SaveStorePool::Factory StoreFactory(const std::string& database) {
    if (database.rfind(kSqlite, 0) == 0 && database.size() > kSqlite.size()) {
        const std::string path = database.substr(kSqlite.size());
        return [path] { return std::make_unique<SqliteSaveStore>(path); };
    }
    if (IsPostgres(database)) {
        return [database] { return std::make_unique<PostgresSaveStore>(database); };
    }
    throw std::invalid_argument("--database must be sqlite:PATH or postgresql://..., not " +
                                DatabaseForLog(database));
}

std::string DefaultDatabase(const std::filesystem::path& servedRoot) {
    return std::string(kSqlite) + (servedRoot.parent_path() / "tollivar-saves.sqlite").string();
}

std::string DatabaseForLog(const std::string& whole) {
    // postgresql://user:secret@host/db -> postgresql://user:***@host/db; nothing past "password=".
    const std::string database = whole.substr(0, whole.find("password="));
    const size_t scheme = database.find("://");
    const size_t at = database.find('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) {
        return database;
    }
    const size_t colon = database.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) {
        return database;
    }
    return database.substr(0, colon + 1) + "***" + database.substr(at);
}

} // namespace saves
