#include "saves/SqliteSaveStore.h"

#include <sqlite3.h>

#include <mutex>
#include <utility>

namespace saves {
namespace {

// The tables, in one file for SQLite and in PostgresSaveStore.cpp for PostgreSQL; user_version counts
// the schema's changes so that a later one can tell an older file.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS slots (
  id TEXT PRIMARY KEY, generation INTEGER NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS devices (
  slot_id TEXT NOT NULL, token_hash TEXT NOT NULL, label TEXT NOT NULL, created_at INTEGER NOT NULL,
  PRIMARY KEY (slot_id, token_hash));
CREATE TABLE IF NOT EXISTS generations (
  slot_id TEXT NOT NULL, generation INTEGER NOT NULL, uploaded_at INTEGER NOT NULL, device TEXT NOT NULL,
  body TEXT NOT NULL, PRIMARY KEY (slot_id, generation));
CREATE TABLE IF NOT EXISTS link_codes (
  code_hash TEXT PRIMARY KEY, slot_id TEXT NOT NULL, expires_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS link_codes_by_slot ON link_codes (slot_id);
CREATE INDEX IF NOT EXISTS link_codes_by_expiry ON link_codes (expires_at);
CREATE TABLE IF NOT EXISTS attempts (
  address TEXT NOT NULL, kind TEXT NOT NULL, window_start INTEGER NOT NULL, count INTEGER NOT NULL,
  PRIMARY KEY (address, kind, window_start));
CREATE INDEX IF NOT EXISTS attempts_by_window ON attempts (window_start);
PRAGMA user_version = 1;
)";

} // namespace

// A prepared statement of the connection, bound in order and reset when the call is done with it.
class SqliteSaveStore::Statement {
public:
    Statement(const SqliteSaveStore& store, sqlite3_stmt* statement) : store_(store), statement_(statement) {}
    ~Statement() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(const std::string& text) {
        Check(sqlite3_bind_text(statement_, ++bound_, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int64_t value) {
        Check(sqlite3_bind_int64(statement_, ++bound_, value));
        return *this;
    }
    // True while there is a row to read.
    bool Step() {
        const int result = sqlite3_step(statement_);
        if (result != SQLITE_ROW && result != SQLITE_DONE) {
            store_.Fail("a statement");
        }
        return result == SQLITE_ROW;
    }
    void Run() {
        while (Step()) {
        }
    }
    int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text == nullptr
                   ? std::string()
                   : std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
    }

private:
    void Check(int result) const {
        if (result != SQLITE_OK) {
            store_.Fail("binding a value");
        }
    }

    const SqliteSaveStore& store_;
    sqlite3_stmt* statement_;
    int bound_ = 0;
};

// BEGIN IMMEDIATE takes the write lock at once, so that two writers never both read and then find they
// cannot upgrade; rolled back unless committed. SQLite lets one writer in at a time, and one waiting for
// the file's lock sleeps and polls (up to 100 ms a turn): the writers of this process queue on a mutex
// first, so that the file's lock is only ever waited for when another process holds it.
class SqliteSaveStore::Transaction {
public:
    explicit Transaction(SqliteSaveStore& store) : store_(store), writer_(WriterMutex()) {
        store_.Execute("BEGIN IMMEDIATE");
    }
    ~Transaction() {
        if (open_) {
            sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        store_.Execute("COMMIT");
        open_ = false;
    }

private:
    static std::mutex& WriterMutex() {
        static std::mutex mutex;
        return mutex;
    }

    SqliteSaveStore& store_;
    std::lock_guard<std::mutex> writer_;
    bool open_ = true;
};

SqliteSaveStore::SqliteSaveStore(const std::string& path, int busyMilliseconds) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string why = db_ == nullptr ? "out of memory" : sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open the SQLite database " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, busyMilliseconds);
    // WAL with FULL sync: a write answered 200 is on disk, power cut or not.
    Execute("PRAGMA journal_mode = WAL");
    Execute("PRAGMA synchronous = FULL");
    Transaction transaction(*this);
    Execute(kSchema);
    transaction.Commit();
}

SqliteSaveStore::~SqliteSaveStore() {
    for (auto& [sql, statement] : prepared_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

void SqliteSaveStore::Fail(const char* what) const {
    throw StoreError(std::string("SQLite failed at ") + what + ": " + sqlite3_errmsg(db_));
}

void SqliteSaveStore::Execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(sql);
    }
}

SqliteSaveStore::Statement SqliteSaveStore::Prepare(const char* sql) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
            Fail("preparing a statement");
        }
        found = prepared_.emplace(sql, statement).first;
    }
    return Statement(*this, found->second);
}

void SqliteSaveStore::CreateSlot(const std::string& id, const DeviceEntry& device, Millis now) {
    Transaction transaction(*this);
    Prepare("INSERT INTO slots (id, generation, created_at) VALUES (?, 0, ?)").Bind(id).Bind(now).Run();
    Prepare("INSERT INTO devices (slot_id, token_hash, label, created_at) VALUES (?, ?, ?, ?)")
        .Bind(id)
        .Bind(device.tokenHash)
        .Bind(device.label)
        .Bind(now)
        .Run();
    transaction.Commit();
}

std::vector<DeviceEntry> SqliteSaveStore::Devices(const std::string& id) {
    Statement query = Prepare("SELECT token_hash, label FROM devices WHERE slot_id = ?");
    query.Bind(id);
    std::vector<DeviceEntry> devices;
    while (query.Step()) {
        devices.push_back({query.Text(0), query.Text(1)});
    }
    return devices;
}

void SqliteSaveStore::AddDevice(const std::string& id, const DeviceEntry& device, Millis now) {
    Transaction transaction(*this);
    Prepare("INSERT INTO devices (slot_id, token_hash, label, created_at) VALUES (?, ?, ?, ?)")
        .Bind(id)
        .Bind(device.tokenHash)
        .Bind(device.label)
        .Bind(now)
        .Run();
    transaction.Commit();
}

std::optional<SlotState> SqliteSaveStore::ReadSlot(const std::string& id, bool withBody) {
    // One statement, so that the generation and its save are read from one snapshot.
    Statement query =
        Prepare("SELECT s.generation, g.uploaded_at, length(g.body), g.device, CASE WHEN ? THEN g.body END "
                "FROM slots s LEFT JOIN generations g ON g.slot_id = s.id AND g.generation = s.generation "
                "WHERE s.id = ?");
    query.Bind(int64_t{withBody ? 1 : 0}).Bind(id);
    if (!query.Step()) {
        return std::nullopt;
    }
    SlotState state;
    state.generation = query.Int(0);
    if (state.generation > 0) {
        state.newest =
            GenerationEntry{state.generation, query.Int(1), query.Int(2), query.Text(3), query.Text(4)};
    }
    return state;
}

WriteResult SqliteSaveStore::Write(const std::string& id, int64_t expected, const std::string& body,
                                   const std::string& device, Millis now) {
    Transaction transaction(*this);
    Statement claim = Prepare("UPDATE slots SET generation = generation + 1 WHERE id = ? AND generation = ?");
    claim.Bind(id).Bind(expected).Run();
    if (sqlite3_changes(db_) != 1) {
        Statement current = Prepare("SELECT generation FROM slots WHERE id = ?");
        current.Bind(id);
        if (!current.Step()) {
            return {WriteResult::Outcome::NoSlot, 0};
        }
        return {WriteResult::Outcome::Conflict, current.Int(0)};
    }
    const int64_t written = expected + 1;
    Prepare("INSERT INTO generations (slot_id, generation, uploaded_at, device, body) VALUES (?, ?, ?, ?, ?)")
        .Bind(id)
        .Bind(written)
        .Bind(now)
        .Bind(device)
        .Bind(body)
        .Run();
    Prepare("DELETE FROM generations WHERE slot_id = ? AND generation <= ?")
        .Bind(id)
        .Bind(written - kKeptGenerations)
        .Run();
    transaction.Commit();
    return {WriteResult::Outcome::Written, written};
}

std::vector<GenerationEntry> SqliteSaveStore::ListGenerations(const std::string& id) {
    Statement query = Prepare("SELECT generation, uploaded_at, length(body), device FROM generations "
                              "WHERE slot_id = ? ORDER BY generation DESC");
    query.Bind(id);
    std::vector<GenerationEntry> list;
    while (query.Step()) {
        list.push_back({query.Int(0), query.Int(1), query.Int(2), query.Text(3), {}});
    }
    return list;
}

std::optional<GenerationEntry> SqliteSaveStore::ReadGeneration(const std::string& id, int64_t generation) {
    Statement query = Prepare("SELECT uploaded_at, length(body), device, body FROM generations "
                              "WHERE slot_id = ? AND generation = ?");
    query.Bind(id).Bind(generation);
    if (!query.Step()) {
        return std::nullopt;
    }
    return GenerationEntry{generation, query.Int(0), query.Int(1), query.Text(2), query.Text(3)};
}

bool SqliteSaveStore::DeleteSlot(const std::string& id) {
    Transaction transaction(*this);
    Prepare("DELETE FROM generations WHERE slot_id = ?").Bind(id).Run();
    Prepare("DELETE FROM devices WHERE slot_id = ?").Bind(id).Run();
    Prepare("DELETE FROM link_codes WHERE slot_id = ?").Bind(id).Run();
    Prepare("DELETE FROM slots WHERE id = ?").Bind(id).Run();
    const bool existed = sqlite3_changes(db_) == 1;
    transaction.Commit();
    return existed;
}

void SqliteSaveStore::PutLinkCode(const std::string& id, const std::string& codeHash, Millis expiresAt,
                                  Millis now) {
    Transaction transaction(*this);
    Prepare("DELETE FROM link_codes WHERE slot_id = ? OR expires_at <= ?").Bind(id).Bind(now).Run();
    Prepare("INSERT INTO link_codes (code_hash, slot_id, expires_at) VALUES (?, ?, ?)")
        .Bind(codeHash)
        .Bind(id)
        .Bind(expiresAt)
        .Run();
    transaction.Commit();
}

std::optional<std::string> SqliteSaveStore::TakeLinkCode(const std::string& codeHash, Millis now) {
    Transaction transaction(*this);
    Statement take =
        Prepare("DELETE FROM link_codes WHERE code_hash = ? AND expires_at > ? RETURNING slot_id");
    take.Bind(codeHash).Bind(now);
    if (!take.Step()) {
        return std::nullopt;
    }
    std::string id = take.Text(0);
    take.Run(); // the statement's changes are made once it is stepped to its end
    transaction.Commit();
    return id;
}

int64_t SqliteSaveStore::CountAttempt(const std::string& address, const std::string& kind,
                                      Millis windowStart) {
    Transaction transaction(*this);
    Statement count = Prepare("INSERT INTO attempts (address, kind, window_start, count) VALUES (?, ?, ?, 1) "
                              "ON CONFLICT (address, kind, window_start) DO UPDATE SET count = count + 1 "
                              "RETURNING count");
    count.Bind(address).Bind(kind).Bind(windowStart);
    const int64_t after = count.Step() ? count.Int(0) : 1;
    count.Run();
    transaction.Commit();
    return after;
}

int64_t SqliteSaveStore::Attempts(const std::string& address, const std::string& kind, Millis windowStart) {
    Statement query =
        Prepare("SELECT count FROM attempts WHERE address = ? AND kind = ? AND window_start = ?");
    query.Bind(address).Bind(kind).Bind(windowStart);
    return query.Step() ? query.Int(0) : 0;
}

void SqliteSaveStore::ForgetAttemptsBefore(Millis windowStart) {
    Transaction transaction(*this);
    Prepare("DELETE FROM attempts WHERE window_start < ?").Bind(windowStart).Run();
    transaction.Commit();
}

} // namespace saves
