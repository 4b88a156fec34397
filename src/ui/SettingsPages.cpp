#include "ui/SettingsPages.h"

#include "engine/GameObject.h"
#include "engine/ui/ScrollRect.h"

namespace {

void ShowIf(const SettingsPages::Shown& list, const engine::GameObject* shown) {
    if (!list.root) {
        return;
    }
    const bool show = list.root == shown;
    list.root->SetActive(show);
    if (show && list.scroll) {
        list.scroll->ScrollToStart();
    }
}

} // namespace

void SettingsPages::Show(engine::GameObject& page) {
    ShowOnly(&page);
}

void SettingsPages::ShowMain() {
    ShowOnly(Main.root);
}

engine::GameObject* SettingsPages::shownPage() const {
    for (const Shown& page : Pages) {
        if (page.root && page.root->activeSelf()) {
            return page.root;
        }
    }
    return nullptr;
}

void SettingsPages::ShowOnly(const engine::GameObject* shown) {
    ShowIf(Main, shown);
    for (const Shown& page : Pages) {
        ShowIf(page, shown);
    }
}
