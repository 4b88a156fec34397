// The save store in PostgreSQL (Debian's libpq), shared by every server process that names the same
// database: how the service runs as several processes behind one address. Each statement is prepared
// once per connection; a connection found lost is opened again and the statement sent once more.
#pragma once

#include "saves/SaveStore.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

struct pg_conn;
struct pg_result;

namespace saves {

class PostgresSaveStore final : public SaveStore {
public:
    // uri is a libpq connection string ("postgresql://user@host:port/db"); StoreError when it cannot
    // connect. The tables are made the first time, under a lock so that processes starting together
    // do not race.
    explicit PostgresSaveStore(const std::string& uri);
    ~PostgresSaveStore() override;
    PostgresSaveStore(const PostgresSaveStore&) = delete;
    PostgresSaveStore& operator=(const PostgresSaveStore&) = delete;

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
    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;

    void Connect();
    void ExecuteScript(const char* sql);
    // Prepares the statement on this connection the first time, and runs it.
    Result Execute(const char* sql, std::initializer_list<std::string> parameters);
    // Runs a prepared statement with text parameters; StoreError unless it succeeded.
    Result Run(const char* sql, std::initializer_list<std::string> parameters);
    [[noreturn]] void Fail(const std::string& what);

    std::string uri_;
    pg_conn* connection_ = nullptr;
    std::map<const char*, std::string> prepared_; // statement text -> its name on this connection
};

} // namespace saves
