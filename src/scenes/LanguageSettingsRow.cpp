// The settings row "Language": one option per language, each named by its code and labelled in
// its own language; the chosen one is the language the game shows.
#include "scenes/ReadingChoices.h"
#include "scenes/SettingsRows.h"
#include "strings/Strings.h"
#include "ui/SettingsChoice.h"

#include <string>
#include <vector>

namespace scenes {

void BuildLanguageRow(SettingsRows& rows) {
    std::vector<SettingsRows::Option> options;
    for (const strings::Language language : strings::kLanguages) {
        const std::string code(strings::CodeOf(language));
        options.push_back({code, strings::Text("language." + code)});
    }
    rows.ChoiceRow("Language", rows.settings()["Language"]["caption"].Shown(), options,
                   static_cast<int>(strings::Strings::Current()), [](int index) {
                       const strings::Language chosen = strings::FromSavedNumber(index);
                       if (chosen != strings::Strings::Current()) {
                           ChooseLanguage(chosen);
                       }
                   });
}

} // namespace scenes
