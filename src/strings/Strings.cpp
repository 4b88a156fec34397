#include "strings/Strings.h"

#include "core/GameLog.h"
#include "core/NumberFormat.h"
#include "engine/Log.h"

#include <set>

namespace strings {

namespace {

struct State {
    std::map<Language, StringTable> tables;
    Language current = Language::English;
    int generation = 0;
    std::set<std::string, std::less<>> missing;
};

State& TheState() {
    static State state;
    return state;
}

} // namespace

void Strings::Install(std::map<Language, StringTable> tables) {
    State& s = TheState();
    s.tables = std::move(tables);
    s.missing.clear();
    Use(s.tables.count(s.current) ? s.current : Language::English);
}

bool Strings::Has(Language language) {
    return TheState().tables.count(language) != 0;
}

const StringTable* Strings::TableOf(Language language) {
    const auto& tables = TheState().tables;
    const auto it = tables.find(language);
    return it == tables.end() ? nullptr : &it->second;
}

void Strings::Use(Language language) {
    State& s = TheState();
    s.current = Has(language) ? language : Language::English;
    ++s.generation;
    SetShownDecimalSeparator(DecimalSeparatorOf(s.current));
}

Language Strings::Current() {
    return TheState().current;
}

int Strings::Generation() {
    return TheState().generation;
}

std::string Text(std::string_view key) {
    for (const Language language : {Strings::Current(), Language::English}) {
        if (const StringTable* table = Strings::TableOf(language)) {
            if (const std::string* text = table->Find(key)) {
                return *text;
            }
        }
    }
    State& s = TheState();
    if (s.missing.insert(std::string(key)).second) {
        engine::Log::Error(gamelog::Strings, "no text for \"" + std::string(key) + "\" in the string tables");
    }
    return std::string(key);
}

std::string Text(std::string_view key, const std::vector<Piece>& pieces) {
    return Fill(Text(key), pieces);
}

} // namespace strings
