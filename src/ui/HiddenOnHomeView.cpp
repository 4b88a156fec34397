/*
 * Compares isHome with the previous frame's value: at home, active widgets are switched off and
 * remembered, and the first frame after home shows just those again, so a widget that was already
 * off stays off.
 */
#include "ui/HiddenOnHomeView.h"

#include "ui/UIManager.h"

#include <algorithm>

void HiddenOnHomeView::LateUpdate() {
    UIManager* ui = UIManager::Instance();
    const bool home = ui && ui->isHome;
    if (home) {
        for (engine::GameObject* widget : widgets) {
            if (widget && widget->activeSelf()) {
                widget->SetActive(false);
                if (std::find(hidden_.begin(), hidden_.end(), widget) == hidden_.end()) {
                    hidden_.push_back(widget);
                }
            }
        }
    } else if (home_) {
        for (engine::GameObject* widget : hidden_) {
            widget->SetActive(true);
        }
        hidden_.clear();
    }
    home_ = home;
}
