#include "engine/PreferenceStore.h"

#include "engine/Log.h"
#include "engine/MemoryPreferenceBackend.h"
#include "engine/PreferenceStoreText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

std::string_view PreferenceEntry::KindName() const {
    return kind == PreferenceKind::Int ? "int" : "float";
}

std::string PreferenceEntry::ValueText() const {
    return kind == PreferenceKind::Int ? std::to_string(intValue) : FormatPreferenceFloat(floatValue);
}

// `backendIn` must not be null: loading dereferences it at once. Loading fills the map directly,
// not through Put, so a new store starts out clean.
PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceBackend> backendIn)
    : backend(std::move(backendIn)) {
    LoadFromBackend();
}

PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::make_unique<PreferenceStore>(std::make_unique<MemoryPreferenceBackend>());
}

void PreferenceStore::LoadFromBackend() {
    const std::string where = backend->Describe();
    LoadResult loaded = backend->Load();
    if (loaded.status == LoadResult::Status::NothingStored) {
        return;
    }
    if (loaded.status == LoadResult::Status::Refused) {
        start.outcome = StoreStart::Outcome::Refused;
        start.problem = loaded.error;
        Log::Error(logs::Prefs,
                   "PREFS: " + where + ": " + loaded.error +
                       "; it is left untouched, the game starts with no saved keys and saves nothing until "
                       "it is moved away");
        return;
    }
    std::string problem;
    std::vector<PreferenceEntry> entries;
    PreferenceParse parsed = PreferenceParse::Bad;
    if (loaded.status == LoadResult::Status::Failed) {
        problem = "cannot read: " + loaded.error;
    } else {
        parsed = ParsePreferenceText(loaded.text, entries, problem);
        if (parsed == PreferenceParse::NewerFormat) {
            // Neither damaged nor ours to change: the version that wrote it reads it again.
            newerSave = true;
            start.outcome = StoreStart::Outcome::NewerFormat;
            start.problem = problem;
            // Not a fault of this save: the front ends ask the player to update instead.
            Log::Info(
                logs::Prefs,
                "PREFS: " + where + ": " + problem +
                    "; a later version of the game wrote it, so it is left untouched and nothing is saved");
            return;
        }
        if (parsed == PreferenceParse::Good) {
            TakeEntries(std::move(entries));
            hasSave = true;
            start.outcome = StoreStart::Outcome::Loaded;
            Log::Info(logs::Prefs, "PREFS: loaded " + std::to_string(values.size()) + " keys from " + where);
            return;
        }
    }
    start.problem = problem;
    start.outcome = parsed == PreferenceParse::ChecksumMismatch ? StoreStart::Outcome::ChecksumFailed
                                                                : StoreStart::Outcome::Unreadable;
    const bool checksumOnly = parsed == PreferenceParse::ChecksumMismatch;
    KeepAsideAtStart(where, problem,
                     checksumOnly ? "its keys are loaded as they stand" : "starting with no saved keys");
    if (checksumOnly) {
        // Only a checksum failed: the values are used as they stand rather than lost, and written
        // again (with a checksum of their own) at the next flush.
        TakeEntries(std::move(entries));
        dirty = true;
    }
}

void PreferenceStore::TakeEntries(std::vector<PreferenceEntry> entries) {
    values.reserve(entries.size());
    for (PreferenceEntry& entry : entries) {
        values.emplace(std::move(entry.key), Value{entry.kind, entry.intValue, entry.floatValue});
    }
}

// Whatever is there is kept: moved aside before anything is saved in its place.
void PreferenceStore::KeepAsideAtStart(const std::string& where, const std::string& problem,
                                       const std::string& then) {
    asidePending = true;
    std::string asideWhere;
    std::string asideError;
    if (backend->SetAside(asideWhere, asideError)) {
        asidePending = false;
        start.keptAs = asideWhere;
        Log::Error(logs::Prefs, "PREFS: " + where + ": " + problem + "; kept as " + asideWhere + ", " + then);
    } else {
        Log::Error(logs::Prefs, "PREFS: " + where + ": " + problem + "; " + then +
                                    "; could not move it aside (" + asideError +
                                    "), so it will not be saved over");
    }
}

void PreferenceStore::ReplaceAll(const std::vector<PreferenceEntry>& entries) {
    DeleteAll();
    for (const PreferenceEntry& entry : entries) {
        if (entry.kind == PreferenceKind::Int) {
            SetInt(entry.key, entry.intValue);
        } else {
            SetFloat(entry.key, entry.floatValue);
        }
    }
    // Even the same keys again are written: the caller wants them on disk in this form.
    dirty = true;
}

std::string PreferenceStore::Text() const {
    return SerializePreferences(Entries());
}

bool PreferenceStore::SetAsidePending() {
    std::string asideWhere;
    std::string asideError;
    if (!backend->SetAside(asideWhere, asideError)) {
        return FailFlush("the unreadable saved data could not be moved aside (" + asideError +
                             "), so it is not saved over",
                         "PREFS: flush to " + backend->Describe() +
                             " refused: the unreadable saved data is still there (" + asideError + ")");
    }
    asidePending = false;
    Log::Info(logs::Prefs, "PREFS: unreadable saved data kept as " + asideWhere);
    return true;
}

// There is no conversion between kinds: a key stored as float 3 gives the fallback here, not 3.
int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    const auto it = values.find(key);
    return it != values.end() && it->second.kind == PreferenceKind::Int ? it->second.intValue : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const auto it = values.find(key);
    return it != values.end() && it->second.kind == PreferenceKind::Float ? it->second.floatValue : fallback;
}

// True for either kind, so it does not promise that GetInt or GetFloat will find a value of its
// own kind.
bool PreferenceStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void PreferenceStore::Put(std::string_view key, Value value) {
    const auto it = values.find(key);
    if (it == values.end()) {
        // The key is copied into a string only on insertion; lookups work on the view through the
        // transparent hash.
        values.emplace(std::string(key), value);
        dirty = true;
        return;
    }
    Value& old = it->second;
    // Compared bit for bit, so -0.0 replacing 0.0 counts as a change and rewriting the same value
    // every frame does not.
    const bool same = old.kind == value.kind &&
                      (value.kind == PreferenceKind::Int ? old.intValue == value.intValue
                                                         : SameBits(old.floatValue, value.floatValue));
    if (!same) {
        old = value;
        dirty = true;
    }
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Put(key, Value{PreferenceKind::Int, value, 0.0f});
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        RefuseNonFinite(key, value);
        return;
    }
    // A finite value ends the silence for this key, so the next nan or infinity is logged again.
    ForgetRefusal(key);
    Put(key, Value{PreferenceKind::Float, 0, value});
}

// The one place that keeps nan and inf out of the save, whichever computation made them.
void PreferenceStore::RefuseNonFinite(std::string_view key, float value) {
    std::string outcome;
    if (std::isinf(value)) {
        // An overflow, such as the wallet after very many levels: it stays at the largest float.
        const float held = std::copysign(FLT_MAX, value);
        Put(key, Value{PreferenceKind::Float, 0, held});
        outcome = "it holds " + FormatPreferenceFloat(held) + ", the largest float, instead";
    } else {
        // nan has no nearest finite value; the last one stays.
        const auto it = values.find(key);
        if (it == values.end()) {
            outcome = "it stays unset";
        } else {
            const PreferenceEntry kept{std::string(key), it->second.kind, it->second.intValue,
                                       it->second.floatValue};
            outcome = "it keeps " + std::string(kept.KindName()) + " " + kept.ValueText();
        }
    }
    if (refusedKeys.find(key) != refusedKeys.end()) {
        return;
    }
    refusedKeys.emplace(key);
    Log::Error(logs::Prefs, "PREFS: refused to store " + FormatPreferenceFloat(value) + " in \"" +
                                EscapePreferenceKey(key) + "\"; " + outcome);
}

void PreferenceStore::ForgetRefusal(std::string_view key) {
    if (refusedKeys.empty()) {
        return;
    }
    if (const auto it = refusedKeys.find(key); it != refusedKeys.end()) {
        refusedKeys.erase(it);
    }
}

void PreferenceStore::DeleteKey(std::string_view key) {
    // Done before the lookup because nan on an unset key leaves a refusal without any value.
    ForgetRefusal(key);
    const auto it = values.find(key);
    if (it != values.end()) {
        values.erase(it);
        dirty = true;
    }
}

void PreferenceStore::DeleteAll() {
    refusedKeys.clear();
    if (!values.empty()) {
        values.clear();
        dirty = true;
    }
}

bool PreferenceStore::Flush() {
    if (!dirty) {
        return true;
    }
    if (newerSave) {
        return FailFlush("the save is from a later version of the game, which must be used to continue",
                         "PREFS: flush to " + backend->Describe() +
                             " refused: the save there is from a later version of the game");
    }
    if (asidePending && !SetAsidePending()) {
        return false;
    }
    if (!writingAlong) {
        writingAlong = true;
        const FlushWriters writers = *flushWriters; // a writer may add or remove one
        for (const auto& [id, write] : writers) {
            write();
        }
        writingAlong = false;
    }
    const std::string text = SerializePreferences(Entries());
    std::string error;
    if (!backend->Save(text, error)) {
        // After a set-aside, or on a first run, there is no earlier save to speak of.
        const char* kept = hasSave ? "; the previous save is kept" : "; nothing is saved there yet";
        return FailFlush(error, "PREFS: flush to " + backend->Describe() + " failed: " + error + kept);
    }
    dirty = false;
    hasSave = true;
    lastError.clear();
    return true;
}

PreferenceStore::FlushWriter PreferenceStore::AddFlushWriter(std::function<void()> write) {
    flushWriters->emplace_back(nextFlushWriter, std::move(write));
    FlushWriter handle;
    handle.writers_ = flushWriters;
    handle.id_ = nextFlushWriter++;
    return handle;
}

PreferenceStore::FlushWriter::~FlushWriter() {
    if (auto writers = writers_.lock()) {
        std::erase_if(*writers, [id = id_](const auto& writer) { return writer.first == id; });
    }
}

PreferenceStore::FlushWriter::FlushWriter(FlushWriter&& other) noexcept
    : writers_(std::move(other.writers_)), id_(other.id_) {
    other.writers_.reset();
}

PreferenceStore::FlushWriter& PreferenceStore::FlushWriter::operator=(FlushWriter&& other) noexcept {
    if (this != &other) {
        FlushWriter gone(std::move(*this));
        writers_ = std::move(other.writers_);
        id_ = other.id_;
        other.writers_.reset();
    }
    return *this;
}

bool PreferenceStore::FailFlush(std::string reason, std::string logLine) {
    lastError = std::move(reason);
    Log::Error(logs::Prefs, logLine);
    return false;
}

std::vector<PreferenceEntry> PreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values) {
        entries.push_back({key, value.kind, value.intValue, value.floatValue});
    }
    // The hash map has no stable order; sorting makes equal contents give equal text.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return entries;
}

// Keeps a reference, so the store must outlive this object.
AutoFlush::AutoFlush(PreferenceStore& storeIn, float intervalSeconds)
    : store(storeIn), interval(intervalSeconds) {}

// Time counts from the first tick that finds the store dirty, and further writes do not restart
// it. With an interval of 5, a game that writes every frame still saves about every five seconds.
bool AutoFlush::Tick(float unscaledSeconds) {
    if (!store.Dirty()) {
        dirtyFor = 0.0f;
        return true;
    }
    // A nan step would make the comparison below false and flush at once, and a negative one would
    // push the flush back; both count as no time.
    if (std::isfinite(unscaledSeconds) && unscaledSeconds > 0.0f) {
        dirtyFor += unscaledSeconds;
    }
    if (dirtyFor < interval) {
        return true;
    }
    // A failed flush waits another interval rather than retrying (and logging) every frame.
    dirtyFor = 0.0f;
    return store.Flush();
}

bool AutoFlush::Now() {
    // Restarted even if the flush fails, so Tick then waits a full interval before trying again.
    dirtyFor = 0.0f;
    return store.Flush();
}

} // namespace engine
