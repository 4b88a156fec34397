// The save store in one SQLite file (Debian's libsqlite3): the embedded default. WAL lets readers go on
// while one writer writes; several connections (one per server thread) share the file, and a write
// waits for another one's transaction to end (up to busyMilliseconds).
#pragma once

#include "saves/SaveStore.h"

#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace saves {

class SqliteSaveStore final : public SaveStore {
public:
    // Opens (and makes, the first time) the database file; StoreError when it cannot.
    explicit SqliteSaveStore(const std::string& path, int busyMilliseconds = 10000);
    ~SqliteSaveStore() override;
    SqliteSaveStore(const SqliteSaveStore&) = delete;
    SqliteSaveStore& operator=(const SqliteSaveStore&) = delete;

    void CreateSlot(const std::string& id, const DeviceEntry& device, Millis now) override;
    std::vector<DeviceEntry> Devices(const std::string& id) override;
    void AddDevice(const std::string& id, const DeviceEntry& device, Millis now) override;
    std::optional<SlotState> ReadSlot(const std::string& id, bool withBody) override;
    WriteResult Write(const std::string& id, int64_t expected, const std::string& body,
                      const std::string& device, Millis now) override;
    std::vector<GenerationEntry> ListGenerations(const std::string& id) override;
    std::optional<GenerationEntry> ReadGeneration(const std::string& id, int64_t generation) override;
    bool DeleteSlot(const std::string& id) override;
    void PutLinkCode(const std::string& id, const std::string& codeHash, Millis expiresAt,
                     Millis now) override;
    std::optional<std::string> TakeLinkCode(const std::string& codeHash, Millis now) override;
    int64_t CountAttempt(const std::string& address, const std::string& kind, Millis windowStart) override;
    int64_t Attempts(const std::string& address, const std::string& kind, Millis windowStart) override;
    void ForgetAttemptsBefore(Millis windowStart) override;

private:
    class Statement;
    class Transaction;

    void Execute(const char* sql);
    // The connection's prepared statement for sql, kept for its life.
    Statement Prepare(const char* sql);
    [[noreturn]] void Fail(const char* what) const;

    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> prepared_;
};

} // namespace saves
