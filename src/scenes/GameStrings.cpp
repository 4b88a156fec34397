#include "scenes/GameStrings.h"

#include "core/GameLog.h"
#include "engine/DeviceLanguage.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "save/SavedKeys.h"
#include "strings/Strings.h"

#include <map>

namespace scenes {

namespace {

constexpr std::string_view kPrefix = "strings/";

} // namespace

bool InstallStrings(const GameData& data) {
    std::map<strings::Language, strings::StringTable> tables;
    bool ok = true;
    for (const strings::Language language : strings::kLanguages) {
        const std::string name = std::string(kPrefix).append(strings::CodeOf(language));
        std::string shown;
        const nlohmann::json* json = data.Json(name, &shown);
        if (!json) {
            continue;
        }
        std::string error;
        if (auto table = strings::StringTable::FromJson(*json, shown, error)) {
            tables.emplace(language, std::move(*table));
        } else {
            engine::Log::Error(gamelog::Data, error);
            ok = false;
        }
    }
    if (!tables.count(strings::Language::English)) {
        engine::Log::Error(gamelog::Data, "data/strings/en.json: cannot be read (the game's English texts)");
        ok = false;
    }
    if (ok) {
        strings::Strings::Install(std::move(tables));
    }
    return ok;
}

bool EnsureStrings(const std::string& dataDir) {
    if (strings::Strings::Has(strings::Language::English)) {
        return true;
    }
    const std::shared_ptr<const GameData> data = GameData::Load(dataDir);
    return data && InstallStrings(*data);
}

strings::Language ChosenLanguage() {
    if (engine::Prefs::HasKey(keys::Language)) {
        return strings::FromSavedNumber(engine::Prefs::GetInt(keys::Language));
    }
    return strings::FromDeviceCode(engine::DeviceLanguage::Code());
}

void UseChosenLanguage() {
    strings::Strings::Use(ChosenLanguage());
}

} // namespace scenes
