#include "engine/PreferenceStore.h"

#include "engine/Log.h"
#include "engine/MemoryPreferenceBackend.h"
#include "engine/PreferenceStoreText.h"

#include <algorithm>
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
    std::string problem;
    if (loaded.status == LoadResult::Status::Failed) {
        problem = "cannot read: " + loaded.error;
    } else {
        std::vector<PreferenceEntry> entries;
        if (ParsePreferences(loaded.text, entries, problem)) {
            values.reserve(entries.size());
            for (PreferenceEntry& entry : entries) {
                values.emplace(std::move(entry.key), Value{entry.kind, entry.intValue, entry.floatValue});
            }
            Log::Info("PREFS: loaded " + std::to_string(values.size()) + " keys from " + where);
            return;
        }
    }
    // Whatever is there is kept: moved aside before anything is saved in its place.
    asidePending = true;
    std::string asideWhere;
    std::string asideError;
    if (backend->SetAside(asideWhere, asideError)) {
        asidePending = false;
        Log::Error("PREFS: " + where + ": " + problem + "; kept as " + asideWhere +
                   ", starting with no saved keys");
    } else {
        Log::Error("PREFS: " + where + ": " + problem +
                   "; starting with no saved keys; could not move it aside (" + asideError +
                   "), so it will not be saved over");
    }
}

bool PreferenceStore::SetAsidePending() {
    std::string asideWhere;
    std::string asideError;
    if (!backend->SetAside(asideWhere, asideError)) {
        Log::Error("PREFS: flush to " + backend->Describe() +
                   " refused: the unreadable saved data is still there (" + asideError + ")");
        return false;
    }
    asidePending = false;
    Log::Info("PREFS: unreadable saved data kept as " + asideWhere);
    return true;
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    const auto it = values.find(key);
    return it != values.end() && it->second.kind == PreferenceKind::Int ? it->second.intValue : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const auto it = values.find(key);
    return it != values.end() && it->second.kind == PreferenceKind::Float ? it->second.floatValue : fallback;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void PreferenceStore::Put(std::string_view key, Value value) {
    const auto it = values.find(key);
    if (it == values.end()) {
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
    Put(key, Value{PreferenceKind::Float, 0, value});
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    if (it != values.end()) {
        values.erase(it);
        dirty = true;
    }
}

void PreferenceStore::DeleteAll() {
    if (!values.empty()) {
        values.clear();
        dirty = true;
    }
}

bool PreferenceStore::Flush() {
    if (!dirty) {
        return true;
    }
    if (asidePending && !SetAsidePending()) {
        return false;
    }
    const std::string text = SerializePreferences(Entries());
    std::string error;
    if (!backend->Save(text, error)) {
        Log::Error("PREFS: flush to " + backend->Describe() + " failed: " + error +
                   "; the previous save is kept");
        return false;
    }
    dirty = false;
    return true;
}

std::vector<PreferenceEntry> PreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values) {
        entries.push_back({key, value.kind, value.intValue, value.floatValue});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return entries;
}

AutoFlush::AutoFlush(PreferenceStore& storeIn, float intervalSeconds)
    : store(storeIn), interval(intervalSeconds) {}

bool AutoFlush::Tick(float unscaledSeconds) {
    if (!store.Dirty()) {
        dirtyFor = 0.0f;
        return true;
    }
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
    dirtyFor = 0.0f;
    return store.Flush();
}

} // namespace engine
