#pragma once

// The texts the player reads, in the player's language: the string tables the data folder holds
// (data/strings/<code>.json), one of which is in use. Keys, log lines and object names never go
// through here: only what is shown.

#include "strings/Language.h"
#include "strings/StringTable.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace strings {

class Strings {
public:
    // The tables of the languages the game has (English among them), replacing any installed
    // before; the language in use stays, or becomes English if it has no table now.
    static void Install(std::map<Language, StringTable> tables);
    static bool Has(Language language);
    static const StringTable* TableOf(Language language);

    // Shows every text in `language` from now on (English when it has no table), numbers with
    // its decimal separator.
    static void Use(Language language);
    static Language Current();
    // Changes with every Use, so that what shows a text can tell it was shown in another language.
    static int Generation();
};

// The text of `key` in the language in use; English's when that table lacks it; the key itself
// (logged once) when no table has it.
std::string Text(std::string_view key);
// The same, its placeholders filled with the pieces.
std::string Text(std::string_view key, const std::vector<Piece>& pieces);

} // namespace strings
