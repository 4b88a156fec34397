#include "scenes/Relabel.h"

#include "economy/AchievementManager.h"
#include "economy/InfluenceManager.h"
#include "economy/ShopManagert.h"
#include "economy/UpgradeManger.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "strings/Strings.h"
#include "ui/UIManager.h"

#include <cctype>
#include <functional>
#include <map>
#include <string>

namespace scenes {

namespace {

void ForEachObject(engine::Scene& scene, const std::function<void(engine::GameObject&)>& visit) {
    const std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
        visit(o);
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            walk(o.child(i));
        }
    };
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        walk(scene.root(i));
    }
}

// Each text of the `from` table with the key it is the text of. Two keys with one text in `from`
// have one text in every language (the string tables' test holds them to it).
std::map<std::string, std::string> KeysByText(strings::Language from) {
    std::map<std::string, std::string> keys;
    if (const strings::StringTable* table = strings::Strings::TableOf(from)) {
        for (const auto& [key, text] : table->entries()) {
            keys.emplace(text, key);
        }
    }
    return keys;
}

// A number as the game shows one ("1.50K", "x1.5", "+3", "5.0%", "1.04K/2K"): digits with at most
// one separator each, signs, a multiplier's x, a suffix of letters and a slash between two.
bool IsNumberText(const std::string& text) {
    bool digit = false;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        digit = digit || std::isdigit(u);
        if (!std::isalnum(u) && c != '.' && c != ',' && c != '+' && c != '-' && c != '%' && c != '/') {
            return false;
        }
    }
    return digit && text.find_first_of(".,") != std::string::npos;
}

std::string WithSeparator(std::string text, char from, char to) {
    for (char& c : text) {
        if (c == from) {
            c = to;
        }
    }
    return text;
}

// The rows and the menu write what they make of pieces again, from what they hold.
void RewriteComposedTexts(engine::GameObject& o) {
    if (auto* row = o.GetComponent<UpgradeManger>()) {
        row->WriteTexts();
    }
    if (auto* row = o.GetComponent<AchievementManager>()) {
        row->Refresh();
    }
    if (auto* row = o.GetComponent<InfluenceManager>()) {
        row->WriteTexts();
    }
    if (auto* row = o.GetComponent<ShopManagert>()) {
        row->Check();
    }
}

} // namespace

void RelabelScene(engine::Scene& scene, strings::Language from, strings::Language to) {
    const std::map<std::string, std::string> keys = KeysByText(from);
    const char oldSeparator = strings::DecimalSeparatorOf(from),
               newSeparator = strings::DecimalSeparatorOf(to);
    ForEachObject(scene, [&](engine::GameObject& o) {
        auto* text = o.GetComponent<engine::Text>();
        if (!text || text->text.empty()) {
            return;
        }
        if (const auto found = keys.find(text->text); found != keys.end()) {
            text->text = strings::Text(found->second);
        } else if (IsNumberText(text->text)) {
            text->text = WithSeparator(text->text, oldSeparator, newSeparator);
        }
    });
    ForEachObject(scene, RewriteComposedTexts);
    if (UIManager* ui = UIManager::Instance()) {
        ui->RefreshMoney();
        ui->WriteRewardTexts();
    }
}

void RescaleTexts(engine::Scene& scene, float from, float to) {
    if (from <= 0 || from == to) {
        return;
    }
    ForEachObject(scene, [&](engine::GameObject& o) {
        if (auto* text = o.GetComponent<engine::Text>()) {
            // The smallest a text shrinks to is its set size's share, whatever the scale.
            text->fontSize *= to / from;
            text->fitWidthOnly = to > 1;
        }
    });
}

} // namespace scenes
