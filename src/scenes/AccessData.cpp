#include "scenes/AccessData.h"

#include "engine/Engine.h"
#include "engine/ui/AccessBridge.h"
#include "engine/ui/Pressables.h"
#include "ui/Announcer.h"

namespace scenes {

namespace {

void ReadLabels(engine::Engine& engine, const SceneData& labels) {
    auto& byName = engine.State<engine::PressableLabels>().byName;
    byName.clear();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const SceneData entry = labels[i].AtLeast(2);
        byName[entry[std::size_t{0}].String()] = entry[std::size_t{1}].Shown();
    }
}

void ReadShortcuts(engine::Engine& engine, const SceneData& shortcuts) {
    auto& byName = engine.State<engine::PressShortcuts>().byName;
    byName.clear();
    byName["menu"] = shortcuts["menu"].Strings();
}

void ReadSentences(engine::Engine& engine, const SceneData& sentences) {
    auto& byKey = engine.State<SpokenTexts>().byKey;
    byKey.clear();
    for (Spoken what : AllSpoken()) {
        const std::string key(SpokenKey(what));
        // Kept as the string table's key: a sentence is filled in the language in use as it is said.
        const SceneData sentence = sentences[key.c_str()];
        sentence.Shown();
        byKey[key] = sentence.String();
    }
}

} // namespace

void ConfigureAccess(engine::Engine& engine, const SceneData& file) {
    ReadLabels(engine, file["labels"]);
    ReadShortcuts(engine, file["shortcuts"]);
    ReadSentences(engine, file["announcements"]);
    auto& controls = engine.State<engine::StageControlLabels>();
    controls.throwLabel = file["controls"]["throw"].Shown();
    controls.swipeLabel = file["controls"]["swipe"].Shown();
}

} // namespace scenes
