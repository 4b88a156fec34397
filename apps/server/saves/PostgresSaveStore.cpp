#include "saves/PostgresSaveStore.h"

#include <libpq-fe.h>

#include <vector>

namespace saves {
namespace {

// The same tables as SqliteSaveStore.cpp's. The advisory lock keeps two processes that start at once
// from making them together (CREATE ... IF NOT EXISTS is not safe against itself).
constexpr const char* kSchema = R"(
SELECT pg_advisory_lock(748331);
CREATE TABLE IF NOT EXISTS slots (
  id TEXT PRIMARY KEY, generation BIGINT NOT NULL, created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS devices (
  slot_id TEXT NOT NULL, token_hash TEXT NOT NULL, label TEXT NOT NULL, created_at BIGINT NOT NULL,
  PRIMARY KEY (slot_id, token_hash));
CREATE TABLE IF NOT EXISTS generations (
  slot_id TEXT NOT NULL, generation BIGINT NOT NULL, uploaded_at BIGINT NOT NULL, device TEXT NOT NULL,
  body TEXT NOT NULL, PRIMARY KEY (slot_id, generation));
CREATE TABLE IF NOT EXISTS link_codes (
  code_hash TEXT PRIMARY KEY, slot_id TEXT NOT NULL, expires_at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS link_codes_by_slot ON link_codes (slot_id);
CREATE INDEX IF NOT EXISTS link_codes_by_expiry ON link_codes (expires_at);
CREATE TABLE IF NOT EXISTS attempts (
  address TEXT NOT NULL, kind TEXT NOT NULL, window_start BIGINT NOT NULL, count BIGINT NOT NULL,
  PRIMARY KEY (address, kind, window_start));
CREATE INDEX IF NOT EXISTS attempts_by_window ON attempts (window_start);
SELECT pg_advisory_unlock(748331);
)";

int64_t IntAt(pg_result* result, int row, int column) {
    return std::stoll(PQgetvalue(result, row, column));
}

bool Succeeded(pg_result* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::string TextAt(pg_result* result, int row, int column) {
    return std::string(PQgetvalue(result, row, column),
                       static_cast<size_t>(PQgetlength(result, row, column)));
}

} // namespace

void PostgresSaveStore::ResultDeleter::operator()(pg_result* result) const {
    PQclear(result);
}

PostgresSaveStore::PostgresSaveStore(const std::string& uri) : uri_(uri) {
    Connect();
    ExecuteScript(kSchema);
}

PostgresSaveStore::~PostgresSaveStore() {
    PQfinish(connection_);
}

void PostgresSaveStore::Connect() {
    PQfinish(connection_);
    prepared_.clear();
    connection_ = PQconnectdb(uri_.c_str());
    if (PQstatus(connection_) != CONNECTION_OK) {
        Fail("connecting");
    }
}

void PostgresSaveStore::Fail(const std::string& what) {
    // libpq's message names the server and the database, never the password of the URI; its detail lines
    // (a key that already exists) may quote a value, a hash of a secret, and are left out.
    std::string message = connection_ == nullptr ? "out of memory" : PQerrorMessage(connection_);
    message = message.substr(0, message.find('\n')); // the first line: the details may quote values
    throw StoreError("PostgreSQL failed at " + what + ": " + message);
}

void PostgresSaveStore::ExecuteScript(const char* sql) {
    Result result(PQexec(connection_, sql));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        Fail("making the tables");
    }
}

PostgresSaveStore::Result PostgresSaveStore::Execute(const char* sql,
                                                     std::initializer_list<std::string> parameters) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        std::string name(1, 's'); // not "s" + ...: GCC 12 warns falsely about that at -O2 (-Wrestrict)
        name += std::to_string(prepared_.size());
        Result prepared(
            PQprepare(connection_, name.c_str(), sql, static_cast<int>(parameters.size()), nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
            return prepared;
        }
        found = prepared_.emplace(sql, name).first;
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const std::string& parameter : parameters) {
        values.push_back(parameter.c_str());
        lengths.push_back(static_cast<int>(parameter.size()));
    }
    return Result(PQexecPrepared(connection_, found->second.c_str(), static_cast<int>(values.size()),
                                 values.data(), lengths.data(), nullptr, 0));
}

PostgresSaveStore::Result PostgresSaveStore::Run(const char* sql,
                                                 std::initializer_list<std::string> parameters) {
    if (PQstatus(connection_) != CONNECTION_OK) {
        Connect();
    }
    Result result = Execute(sql, parameters);
    // A connection found broken (the database restarted, a network cut) is opened again and the statement
    // sent once more. Every statement here may be: a write that was taken before the cut finds its
    // generation moved on and is refused as a conflict, never written twice.
    if (!Succeeded(result.get()) && PQstatus(connection_) != CONNECTION_OK) {
        Connect();
        result = Execute(sql, parameters);
    }
    if (!Succeeded(result.get())) {
        Fail("a statement");
    }
    return result;
}

void PostgresSaveStore::CreateSlot(const std::string& id, const DeviceEntry& device, Millis now) {
    const std::string at = std::to_string(now);
    Run("WITH slot AS (INSERT INTO slots (id, generation, created_at) VALUES ($1, 0, $4::bigint) RETURNING "
        "id) "
        "INSERT INTO devices (slot_id, token_hash, label, created_at) SELECT id, $2::text, $3::text, "
        "$4::bigint "
        "FROM slot",
        {id, device.tokenHash, device.label, at});
}

std::vector<DeviceEntry> PostgresSaveStore::Devices(const std::string& id) {
    Result result = Run("SELECT token_hash, label FROM devices WHERE slot_id = $1", {id});
    std::vector<DeviceEntry> devices;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        devices.push_back({TextAt(result.get(), row, 0), TextAt(result.get(), row, 1)});
    }
    return devices;
}

void PostgresSaveStore::AddDevice(const std::string& id, const DeviceEntry& device, Millis now) {
    Run("INSERT INTO devices (slot_id, token_hash, label, created_at) VALUES ($1, $2, $3, $4)",
        {id, device.tokenHash, device.label, std::to_string(now)});
}

std::optional<SlotState> PostgresSaveStore::ReadSlot(const std::string& id, bool withBody) {
    Result result = Run("SELECT s.generation, g.uploaded_at, octet_length(g.body), g.device, "
                        "CASE WHEN $2::boolean THEN g.body END FROM slots s LEFT JOIN generations g "
                        "ON g.slot_id = s.id AND g.generation = s.generation WHERE s.id = $1",
                        {id, withBody ? "true" : "false"});
    if (PQntuples(result.get()) == 0) {
        return std::nullopt;
    }
    SlotState state;
    state.generation = IntAt(result.get(), 0, 0);
    if (state.generation > 0) {
        state.newest = GenerationEntry{state.generation, IntAt(result.get(), 0, 1), IntAt(result.get(), 0, 2),
                                       TextAt(result.get(), 0, 3), TextAt(result.get(), 0, 4)};
    }
    return state;
}

WriteResult PostgresSaveStore::Write(const std::string& id, int64_t expected, const std::string& body,
                                     const std::string& device, Millis now) {
    // One statement, so one transaction: the conditional UPDATE takes the slot's row lock, and a second
    // writer waiting on it finds the generation moved on once the first commits (READ COMMITTED
    // re-reads the row) and updates nothing.
    Result result = Run(
        "WITH claimed AS (UPDATE slots SET generation = generation + 1 WHERE id = $1 AND generation = $2 "
        "RETURNING id, generation), "
        "stored AS (INSERT INTO generations (slot_id, generation, uploaded_at, device, body) "
        "SELECT id, generation, $3::bigint, $4::text, $5::text FROM claimed), "
        "pruned AS (DELETE FROM generations WHERE slot_id = $1 AND generation <= "
        "(SELECT generation FROM claimed) - $6::bigint) "
        "SELECT generation FROM claimed",
        {id, std::to_string(expected), std::to_string(now), device, body, std::to_string(kKeptGenerations)});
    if (PQntuples(result.get()) == 1) {
        return {WriteResult::Outcome::Written, IntAt(result.get(), 0, 0)};
    }
    Result current = Run("SELECT generation FROM slots WHERE id = $1", {id});
    if (PQntuples(current.get()) == 0) {
        return {WriteResult::Outcome::NoSlot, 0};
    }
    return {WriteResult::Outcome::Conflict, IntAt(current.get(), 0, 0)};
}

std::vector<GenerationEntry> PostgresSaveStore::ListGenerations(const std::string& id) {
    Result result = Run("SELECT generation, uploaded_at, octet_length(body), device FROM generations "
                        "WHERE slot_id = $1 ORDER BY generation DESC",
                        {id});
    std::vector<GenerationEntry> list;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        list.push_back({IntAt(result.get(), row, 0),
                        IntAt(result.get(), row, 1),
                        IntAt(result.get(), row, 2),
                        TextAt(result.get(), row, 3),
                        {}});
    }
    return list;
}

std::optional<GenerationEntry> PostgresSaveStore::ReadGeneration(const std::string& id, int64_t generation) {
    Result result = Run("SELECT uploaded_at, octet_length(body), device, body FROM generations "
                        "WHERE slot_id = $1 AND generation = $2",
                        {id, std::to_string(generation)});
    if (PQntuples(result.get()) == 0) {
        return std::nullopt;
    }
    return GenerationEntry{generation, IntAt(result.get(), 0, 0), IntAt(result.get(), 0, 1),
                           TextAt(result.get(), 0, 2), TextAt(result.get(), 0, 3)};
}

bool PostgresSaveStore::DeleteSlot(const std::string& id) {
    Result result = Run("WITH g AS (DELETE FROM generations WHERE slot_id = $1), "
                        "d AS (DELETE FROM devices WHERE slot_id = $1), "
                        "c AS (DELETE FROM link_codes WHERE slot_id = $1) "
                        "DELETE FROM slots WHERE id = $1 RETURNING id",
                        {id});
    return PQntuples(result.get()) == 1;
}

void PostgresSaveStore::PutLinkCode(const std::string& id, const std::string& codeHash, Millis expiresAt,
                                    Millis now) {
    Run("WITH old AS (DELETE FROM link_codes WHERE slot_id = $2 OR expires_at <= $4) "
        "INSERT INTO link_codes (code_hash, slot_id, expires_at) VALUES ($1, $2, $3)",
        {codeHash, id, std::to_string(expiresAt), std::to_string(now)});
}

std::optional<std::string> PostgresSaveStore::TakeLinkCode(const std::string& codeHash, Millis now) {
    Result result = Run("DELETE FROM link_codes WHERE code_hash = $1 AND expires_at > $2 RETURNING slot_id",
                        {codeHash, std::to_string(now)});
    if (PQntuples(result.get()) == 0) {
        return std::nullopt;
    }
    return TextAt(result.get(), 0, 0);
}

int64_t PostgresSaveStore::CountAttempt(const std::string& address, const std::string& kind,
                                        Millis windowStart) {
    Result result = Run("INSERT INTO attempts (address, kind, window_start, count) VALUES ($1, $2, $3, 1) "
                        "ON CONFLICT (address, kind, window_start) DO UPDATE SET count = attempts.count + 1 "
                        "RETURNING count",
                        {address, kind, std::to_string(windowStart)});
    return IntAt(result.get(), 0, 0);
}

int64_t PostgresSaveStore::Attempts(const std::string& address, const std::string& kind, Millis windowStart) {
    Result result = Run("SELECT count FROM attempts WHERE address = $1 AND kind = $2 AND window_start = $3",
                        {address, kind, std::to_string(windowStart)});
    return PQntuples(result.get()) == 0 ? 0 : IntAt(result.get(), 0, 0);
}

void PostgresSaveStore::ForgetAttemptsBefore(Millis windowStart) {
    Run("DELETE FROM attempts WHERE window_start < $1", {std::to_string(windowStart)});
}

} // namespace saves
