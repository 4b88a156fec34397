#include "engine/Prefs.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"

namespace engine {

namespace {
long long saveCount = 0;
} // namespace

PreferenceStore& Prefs::Store() {
    return Engine::Current().preferences();
}

int Prefs::GetInt(std::string_view key, int fallback) {
    return Store().GetInt(key, fallback);
}
float Prefs::GetFloat(std::string_view key, float fallback) {
    return Store().GetFloat(key, fallback);
}
bool Prefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void Prefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void Prefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
bool Prefs::Save() {
    ++saveCount;
    return Store().Flush();
}
long long Prefs::SaveCount() {
    return saveCount;
}

} // namespace engine
