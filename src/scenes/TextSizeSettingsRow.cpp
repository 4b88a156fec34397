// The settings row "TextSize": 100 %, 125 % and 150 %, the chosen one the size the texts of the
// header, the rows, the pop-ups and the hints are drawn at.
#include "engine/Prefs.h"
#include "save/SavedKeys.h"
#include "scenes/ReadingChoices.h"
#include "scenes/SettingsRows.h"
#include "scenes/TextSize.h"
#include "strings/Strings.h"
#include "ui/SettingsChoice.h"

#include <string>
#include <vector>

namespace scenes {

void BuildTextSizeRow(SettingsRows& rows) {
    std::vector<SettingsRows::Option> options;
    for (const float scale : kTextScales) {
        const std::string percent = std::to_string(static_cast<int>(scale * 100 + 0.5f));
        options.push_back({"Size" + percent, strings::Text("settings.textSize." + percent)});
    }
    const int saved = engine::Prefs::GetInt(keys::TextSize);
    const int chosen = saved >= 0 && saved < static_cast<int>(kTextScales.size()) ? saved : 0;
    rows.ChoiceRow("TextSize", rows.settings()["TextSize"]["caption"].Shown(), options, chosen,
                   [](int index) {
                       if (index != engine::Prefs::GetInt(keys::TextSize)) {
                           ChooseTextSize(index);
                       }
                   });
}

} // namespace scenes
