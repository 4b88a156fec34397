#pragma once

// The languages the game's texts are written in. The number of each is what the saved choice
// holds ("language"), so the order never changes; a new language takes the next number.

#include <array>
#include <string_view>

namespace strings {

enum class Language { English = 0, Spanish = 1, French = 2, German = 3, BrazilianPortuguese = 4 };

inline constexpr std::array<Language, 5> kLanguages = {Language::English, Language::Spanish, Language::French,
                                                       Language::German, Language::BrazilianPortuguese};

// "en", "es", "fr", "de", "pt-BR": the name of the language's table in data/strings/.
std::string_view CodeOf(Language language);
// The language of a code as the runner, a locale or a browser writes it ("de", "de_DE.UTF-8",
// "pt-br", "fr-CA"); English for anything else, "C" and "POSIX" included.
Language FromDeviceCode(std::string_view code);
// The language of a saved number; English for a number no language has.
Language FromSavedNumber(int number);
// The decimal separator of numbers shown in the language.
char DecimalSeparatorOf(Language language);

} // namespace strings
