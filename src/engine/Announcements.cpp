#include "engine/Announcements.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {

// A headless run or a test never takes them: the queue keeps this many.
constexpr std::size_t kKept = 16;

struct AnnouncementQueue : EngineState {
    std::vector<std::string> pending;
};

} // namespace

void Announce(std::string sentence) {
    Log::Info(logs::Access, sentence);
    if (Engine* engine = Engine::TryCurrent()) {
        auto& pending = engine->State<AnnouncementQueue>().pending;
        if (pending.size() >= kKept) {
            pending.erase(pending.begin());
        }
        pending.push_back(std::move(sentence));
    }
}

std::vector<std::string> TakeAnnouncements(Engine& engine) {
    std::vector<std::string> taken;
    taken.swap(engine.State<AnnouncementQueue>().pending);
    return taken;
}

} // namespace engine
