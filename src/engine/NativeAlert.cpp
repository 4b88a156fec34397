#include "engine/NativeAlert.h"

#include "engine/Log.h"
#include "engine/ServiceSlot.h"

namespace engine {

void Alert::OnComplete(std::function<void(int)> handler) {
    if (handler) {
        handlers_.push_back(std::move(handler));
    }
}

void Alert::Complete(int buttonIndex) {
    if (answered_) {
        return;
    }
    answered_ = true;
    auto handlers = std::move(handlers_);
    for (auto& handler : handlers) {
        handler(buttonIndex);
    }
}

namespace {

PresenterList<NativeAlert::Presenter>& P() {
    static PresenterList<NativeAlert::Presenter> presenters;
    return presenters;
}

// Alerts drawn by the scene's dialog: one at a time.
class SceneAlerts : public AlertBackend {
public:
    std::shared_ptr<Alert> Show(const AlertContent& content) override {
        if (auto open = open_.lock(); open && !open->answered()) {
            return nullptr;
        }
        const NativeAlert::Presenter* presenter = P().latest();
        if (!presenter) {
            Log::Error(logs::Platform,
                       "The alert \"" + content.title + "\" cannot be shown: the scene has no alert dialog");
            return nullptr;
        }
        auto alert = std::make_shared<Alert>(content);
        open_ = alert;
        // The caller subscribes after this returns: a presenter answers from a later frame only.
        (*presenter)(alert);
        return alert;
    }

private:
    // The presenter keeps the open alert; one whose dialog went with its scene is no longer open.
    std::weak_ptr<Alert> open_;
};

ServiceSlot<AlertBackend>& Slot() {
    static ServiceSlot<AlertBackend> slot;
    return slot;
}

} // namespace

std::shared_ptr<Alert> NativeAlert::Show(const std::string& title, const std::string& message,
                                         const std::string& firstButton, const std::string& secondButton) {
    return Slot()
        .Get([] { return std::make_shared<SceneAlerts>(); })
        .Show(AlertContent{title, message, firstButton, secondButton});
}

int NativeAlert::SetPresenter(Presenter presenter) {
    return P().Add(std::move(presenter));
}

void NativeAlert::RemovePresenter(int id) {
    P().Remove(id);
}

std::shared_ptr<AlertBackend> NativeAlert::SetBackend(std::shared_ptr<AlertBackend> backend) {
    return Slot().Swap(std::move(backend));
}

} // namespace engine
