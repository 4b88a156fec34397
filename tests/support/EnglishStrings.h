#pragma once

// The data folder's string tables installed and English in use, as the game starts on an English
// device: for tests that build rows or read messages without registering the game's scenes.

#include "scenes/GameData.h"
#include "scenes/GameStrings.h"
#include "strings/Strings.h"

inline bool UseEnglishStrings() {
    static const bool installed = [] {
        const auto data = scenes::GameData::Load(TOLLIVAR_DATA_DIR);
        return data && scenes::InstallStrings(*data);
    }();
    strings::Strings::Use(strings::Language::English);
    return installed;
}
