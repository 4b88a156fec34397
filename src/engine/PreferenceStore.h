#pragma once

// The persistent key-value store that holds the saved game: a flat map from string keys to 32-bit
// integers or 32-bit floats. Reads and writes touch memory only; Flush() serializes the whole map
// and hands the text to a backend (a file on the desktop, localStorage in the browser, memory in
// tests). Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// What a backend found where the store lives.
struct LoadResult {
    // Refused: something that is no save at all stands there (a folder, a device); it is left as it
    // is, neither set aside nor saved over.
    enum class Status { Loaded, NothingStored, Failed, Refused };
    Status status = Status::NothingStored;
    std::string text;  // the stored text, when Loaded
    std::string error; // why it could not be read, when Failed or Refused

    static LoadResult Loaded(std::string text) { return {Status::Loaded, std::move(text), {}}; }
    static LoadResult NothingStored() { return {Status::NothingStored, {}, {}}; }
    static LoadResult Failed(std::string error) { return {Status::Failed, {}, std::move(error)}; }
    static LoadResult Refused(std::string error) { return {Status::Refused, {}, std::move(error)}; }
};

// Where the serialized store lives.
class PreferenceBackend {
public:
    virtual ~PreferenceBackend() = default;
    // A name for messages, e.g. the file path.
    virtual std::string Describe() const = 0;
    // The text of the last successful Save, "nothing stored yet", or an error with its reason.
    virtual LoadResult Load() = 0;
    // Replaces the stored text as one step (all or nothing); false and a reason on failure, also
    // when what stands there is no save (Load's Refused).
    virtual bool Save(std::string_view text, std::string& error) = 0;
    // Keeps the stored text that could not be read under a new name, so a later Save does not
    // overwrite it. Gives that name in `where`; false and a reason on failure.
    virtual bool SetAside(std::string& where, std::string& error) = 0;
};

enum class PreferenceKind { Int, Float };

// One key for listings ("dump keys" in the headless runner).
struct PreferenceEntry {
    std::string key;
    PreferenceKind kind = PreferenceKind::Int;
    int intValue = 0;
    float floatValue = 0.0f;

    // "int" or "float".
    std::string_view KindName() const;
    // The value as the save text writes it (floats in their shortest exact form).
    std::string ValueText() const;
};

// What the store found when it loaded, for the game to act on (recovery from a restore point).
struct StoreStart {
    enum class Outcome {
        Fresh,          // nothing was stored
        Loaded,         // the save was read
        Unreadable,     // the save could not be read; the store starts empty
        ChecksumFailed, // the save read well but its checksum failed; its values are loaded as they stand
        Refused,        // something that is no save stands there, left untouched
        NewerFormat,    // a later version of the game wrote the save: left untouched, nothing is written
    };
    Outcome outcome = Outcome::Fresh;
    std::string problem; // what was wrong, when not Fresh or Loaded
    std::string keptAs;  // where the damaged copy was set aside; empty when it could not be
};

class PreferenceStore {
public:
    // Loads from the backend at once. Unreadable stored text (a float that is not finite makes it
    // unreadable too) is logged, set aside and the store starts empty. A text whose checksum alone
    // fails is set aside too, but its values are loaded (and written again at the next flush).
    explicit PreferenceStore(std::unique_ptr<PreferenceBackend> backend);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A store kept in memory only (tests, the headless runner without a save file).
    static std::unique_ptr<PreferenceStore> InMemory();

    // Absent keys, and keys of the other kind, give the fallback.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    bool HasKey(std::string_view key) const;

    // Writing a key of the other kind replaces it with the new kind. A float that is not finite is
    // never stored, so every save reads back: infinity (an overflow) holds the key at the largest
    // float of its sign, nan leaves the key as it was. Either logs an error, once per key until the
    // key is given a finite value again.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Replaces every key with `entries` (each refused as SetFloat refuses), and marks the store
    // dirty so the next Flush writes them even when they are the same.
    void ReplaceAll(const std::vector<PreferenceEntry>& entries);

    // Serializes and hands the text to the backend when anything changed. Logs an error line and
    // returns false on failure; the changes then stay dirty for the next Flush.
    bool Flush();
    // A writer that keeps its values in memory puts them in only as the store flushes: each is
    // called at the start of every Flush that writes (the store is dirty), so its keys ride along
    // with the flushes made anyway and never cause one. It stays until the handle goes.
    class FlushWriter;
    [[nodiscard]] FlushWriter AddFlushWriter(std::function<void()> write);
    // Keys changed since the last successful Flush.
    bool Dirty() const { return dirty; }
    // Why the last Flush failed; empty after a successful one.
    const std::string& LastError() const { return lastError; }

    // All keys sorted by key.
    std::vector<PreferenceEntry> Entries() const;
    std::size_t Count() const { return values.size(); }
    // The keys in the save text's form, as a flush would write them.
    std::string Text() const;
    // What the store found at its start.
    const StoreStart& Start() const { return start; }
    const PreferenceBackend& Backend() const { return *backend; }

private:
    struct Value {
        PreferenceKind kind;
        int intValue;
        float floatValue;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };

    void Put(std::string_view key, Value value);
    void RefuseNonFinite(std::string_view key, float value);
    void ForgetRefusal(std::string_view key);
    void LoadFromBackend();
    void TakeEntries(std::vector<PreferenceEntry> entries);
    void KeepAsideAtStart(const std::string& where, const std::string& problem, const std::string& then);
    bool SetAsidePending();
    bool FailFlush(std::string reason, std::string logLine);

    std::unique_ptr<PreferenceBackend> backend;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values;
    bool dirty = false;
    // The stored text could not be read and is not yet kept aside: never save over it.
    bool asidePending = false;
    // The save is in a later version's format: this build plays none of it and never writes over it.
    bool newerSave = false;
    // The backend holds a save of ours (read at start or written since), which a failed flush keeps.
    bool hasSave = false;
    std::string lastError;
    StoreStart start;
    using FlushWriters = std::vector<std::pair<int, std::function<void()>>>;
    std::shared_ptr<FlushWriters> flushWriters = std::make_shared<FlushWriters>();
    int nextFlushWriter = 1;
    bool writingAlong = false; // the flush writers are running
    // Keys whose last write was refused as not finite: logged once, not on every frame's rewrite.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> refusedKeys;
};

// A flush writer's place in its store (PreferenceStore::AddFlushWriter): going, it takes the writer
// away, unless the store went first.
class PreferenceStore::FlushWriter {
public:
    FlushWriter() = default;
    ~FlushWriter();
    FlushWriter(FlushWriter&& other) noexcept;
    FlushWriter& operator=(FlushWriter&& other) noexcept;
    FlushWriter(const FlushWriter&) = delete;
    FlushWriter& operator=(const FlushWriter&) = delete;

private:
    friend class PreferenceStore;
    std::weak_ptr<FlushWriters> writers_;
    int id_ = 0;
};

// The platform's flush policy on top of the game's own flush points: Tick() each frame with
// unscaled seconds flushes once the store has stayed dirty for the interval; Now() flushes at
// once (the app closes or goes to the background).
class AutoFlush {
public:
    static constexpr float kDefaultInterval = 5.0f;

    explicit AutoFlush(PreferenceStore& store, float intervalSeconds = kDefaultInterval);

    // Returns false only when a flush was attempted and failed.
    bool Tick(float unscaledSeconds);
    bool Now();

    float Interval() const { return interval; }

private:
    PreferenceStore& store;
    float interval;
    float dirtyFor = 0.0f;
};

} // namespace engine
