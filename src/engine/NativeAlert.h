#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A two-button alert in front of everything, answered once with the index of the pressed button
// (0 for the first, 1 for the second).

struct AlertContent {
    std::string title;
    std::string message;
    std::string firstButton;
    std::string secondButton;
};

class Alert {
public:
    explicit Alert(AlertContent content) : content_(std::move(content)) {}

    const AlertContent& content() const { return content_; }
    // Called once with the pressed button's index when the alert is answered.
    void OnComplete(std::function<void(int buttonIndex)> handler);
    // The presenter's answer: runs the handlers once; later answers are dropped.
    void Complete(int buttonIndex);
    bool answered() const { return answered_; }

private:
    AlertContent content_;
    std::vector<std::function<void(int)>> handlers_;
    bool answered_ = false;
};

class AlertBackend {
public:
    virtual ~AlertBackend() = default;
    // The alert shown, or null while one of this backend's alerts is still open.
    virtual std::shared_ptr<Alert> Show(const AlertContent& content) = 0;
};

class NativeAlert {
public:
    static std::shared_ptr<Alert> Show(const std::string& title, const std::string& message,
                                       const std::string& firstButton, const std::string& secondButton);

    // The scene's dialog that draws alerts for the platform's backend. Returns an id for
    // RemovePresenter; the latest presenter shows the alerts.
    using Presenter = std::function<void(const std::shared_ptr<Alert>&)>;
    static int SetPresenter(Presenter presenter);
    static void RemovePresenter(int id);

    // Installs a backend (null: the scene's dialog) and returns the one it replaces.
    static std::shared_ptr<AlertBackend> SetBackend(std::shared_ptr<AlertBackend> backend);
};

} // namespace engine
