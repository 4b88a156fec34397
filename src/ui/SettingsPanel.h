#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace save {
struct RestorePointInfo;
struct SaveSummary;
} // namespace save

class ConfirmDialog;
class SettingsPages;

// The settings panel behind the gear button: the saved game out (to the clipboard or a file), a
// saved game in (from the clipboard or a file, asked first), and the restore points, each loadable
// (asked first). It works through the save vault; without one it says saving is not available.
class SettingsPanel : public engine::Component {
public:
    struct PointRow {
        engine::GameObject* row = nullptr;
        engine::Text* time = nullptr;
        engine::Text* reason = nullptr;
        engine::Text* level = nullptr;
        engine::Button* load = nullptr;
    };
    // The player's words, with %s (or %level, %money, %rubies, %influence, %time, %reason) filled in.
    struct Texts {
        std::string copied, kept, importAsk, loadAsk, summary, refused, failed, noVault;
    };

    engine::GameObject* Panel = nullptr;
    engine::Text* Message = nullptr;
    engine::Text* Empty = nullptr;
    std::vector<PointRow> Points;
    ConfirmDialog* Dialog = nullptr;
    // Opening shows the panel's own rows from the top, whatever page was left open.
    SettingsPages* Pages = nullptr;
    std::map<std::string, std::string> ReasonNames;
    Texts texts;
    std::string exportFile;
    engine::Color textColor = engine::Color::White();
    engine::Color errorColor = engine::Color::White();

    void Open();
    void Close();
    bool open() const;

    void CopyExport();
    void KeepExport();
    void PasteImport();
    void PickImport();
    // Checks `text` and, if it is a save, asks before replacing the game with it.
    void AskImport(const std::string& text);
    void AskLoad(std::size_t row);

    std::string_view TypeName() const override { return "SettingsPanel"; }

private:
    void ListRestorePoints();
    void Say(std::string text, bool error = false);
    std::string Summary(const save::SaveSummary& s) const;
    std::string ReasonName(const std::string& reason) const;

    std::vector<int> shownIndices_;
};
